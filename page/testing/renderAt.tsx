import { render } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import type { VaultItem } from "../core/vault/vaultItem";
import { vaultStore } from "../core/vault/vaultStore";
import { loginRoutes } from "../screens/logins/routes";

function CurrentPath() {
  return <output data-testid="path">{useLocation().pathname}</output>;
}

/**
 * Renders the logins screens at `path` over a vault of `items`, with a history entry before it so
 * that going back has somewhere to go. Without a key nothing is written anywhere.
 */
export function renderAt(path: string, items: VaultItem[] = []) {
  vaultStore.setState({ items, masterKey: null });
  const user = userEvent.setup();
  const view = render(
    <MemoryRouter initialEntries={["/before", path]} initialIndex={1}>
      <Routes>
        {loginRoutes.map(({ path: route, element }) => (
          <Route key={route} path={route} element={element} />
        ))}
        <Route path="*" element={null} />
      </Routes>
      <CurrentPath />
    </MemoryRouter>,
  );
  return { user, ...view };
}

/** A login as the vault holds it. */
export function login(id: string, fields: Partial<VaultItem> = {}): VaultItem {
  return { id, type: "password", created_at: 1000, updated_at: 1000, ...fields };
}
