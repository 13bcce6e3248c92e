import { screen, within } from "@testing-library/preact";
import type { UserEvent } from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import type { VaultItem } from "../../core/vault/vaultItem";
import { card, renderCardScreen } from "../../testing/renderCardScreen";

const LOGIN: VaultItem = { id: "p1", created_at: 1, updated_at: 1, type: "password", name: "Mail" };

const faces = () => within(screen.getByRole("list")).getAllByRole("button");

describe("the wallet", () => {
  it("shows the live cards in the vault's order, and no login or deleted card", () => {
    renderCardScreen(
      ["/wallet"],
      [
        card("c1", { cardNumber: "5555555555554444" }),
        LOGIN,
        card("c2", { isDeleted: true, cardNumber: "4000000000000002" }),
        card("c3", { cardNumber: "378282246310005" }),
      ],
    );
    expect(faces().map((face) => face.textContent)).toEqual([
      expect.stringContaining("5555 5555 5555 4444"),
      expect.stringContaining("3782 8224 6310 005"),
    ]);
  });

  it.each([
    ["no item at all", []],
    ["only a login and a deleted card", [LOGIN, card("c2", { isDeleted: true })]],
  ])("with %s shows the empty state", (_case, items) => {
    renderCardScreen(["/wallet"], items);
    expect(screen.getByText("No cards yet.")).toBeInTheDocument();
    expect(screen.getByText("Add your first credit card to securely store it.")).toBeInTheDocument();
    expect(screen.queryByRole("list")).toBeNull();
  });

  it("draws missing values with the wallet's stand-ins and an unknown brand with the fallback colours", () => {
    const blank = card("c1", { cardHolder: "", cardNumber: undefined, expiry: "", cardType: undefined });
    renderCardScreen(["/wallet"], [blank, card("c2", { cardType: "discover" })]);
    const [first, second] = faces();
    expect(first).toHaveTextContent("visa0000 0000 0000 0000CARD HOLDERYour NameEXPIRES00/00");
    expect(first!.firstElementChild).toHaveStyle({
      backgroundImage: "linear-gradient(to bottom right, #1A2980, #26D0CE)",
    });
    expect(second).toHaveTextContent(/^discover/);
    expect(second!.firstElementChild).toHaveStyle({
      backgroundImage: "linear-gradient(to bottom right, #4DA0B0, #D39D38)",
    });
  });

  it.each([
    ["a click on a card", "/view-card/c1", (user: UserEvent) => user.click(faces()[0]!)],
    [
      "a click on Add",
      "/add-card",
      (user: UserEvent) => user.click(screen.getByRole("button", { name: "Add Card" })),
    ],
    ["Ctrl+N", "/add-card", (user: UserEvent) => user.keyboard("{Control>}n{/Control}")],
  ])("%s opens %s", async (_what, opened, act) => {
    const { user, path } = renderCardScreen(["/wallet"], [card("c1")]);
    await act(user);
    expect(path()).toBe(opened);
  });
});
