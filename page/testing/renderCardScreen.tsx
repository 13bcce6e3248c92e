import { render } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { createMemoryRouter, RouterProvider } from "react-router";
import type { VaultItem } from "../core/vault/vaultItem";
import { vaultStore } from "../core/vault/vaultStore";
import { cardRoutes } from "../screens/cards/routes";

/**
 * Renders the card screens at the last of `history` with `items` in the vault, and no key, so
 * nothing is written. Paths outside the area render nothing, and `path()` reads where a screen went.
 */
export function renderCardScreen(history: string[], items: VaultItem[]) {
  vaultStore.setState({ items, masterKey: null });
  const router = createMemoryRouter([...cardRoutes, { path: "*", element: null }], {
    initialEntries: history,
    initialIndex: history.length - 1,
  });
  const user = userEvent.setup();
  render(<RouterProvider router={router} />);
  return { user, path: () => router.state.location.pathname, items: () => vaultStore.getState().items };
}

export function card(id: string, fields: Partial<VaultItem> = {}): VaultItem {
  return {
    id,
    created_at: 1,
    updated_at: 1,
    type: "card",
    name: "VISA ending in 1111",
    cardHolder: "ANA EXAMPLE",
    cardNumber: "4111111111111111",
    expiry: "12/29",
    cvv: "123",
    cardType: "visa",
    notes: "",
    color: "#007AFF",
    icon: "card",
    ...fields,
  };
}
