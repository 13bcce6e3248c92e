import { screen, within } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "../../core/testing/fakeHost";
import { card, renderCardScreen } from "../../testing/renderCardScreen";

const dialog = () => screen.getByRole("alertdialog");
const cvvShown = () => screen.getByText("CVV").nextElementSibling!.textContent;

let host: FakeHost;
const secretCopies = () => host.calls.filter(({ cmd }) => cmd === "copy_secret").map(({ args }) => args);

beforeEach(() => {
  host = installFakeHost();
  localStorage.clear();
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe("the card detail view", () => {
  it.each([
    ["number", "Copy Card Number", "4111111111111111", "Card Number copied to clipboard."],
    ["masked CVV", "Copy CVV", "1234", "CVV copied to clipboard."],
  ])("copies the %s as a secret the host clears, and says so", async (_what, button, copied, message) => {
    const { user } = renderCardScreen(["/view-card/c1"], [card("c1", { cvv: "1234" })]);
    await user.click(screen.getByRole("button", { name: button }));
    expect(secretCopies()).toEqual([{ text: copied, clearAfterMs: 30_000 }]);
    expect(await navigator.clipboard.readText()).toBe("");
    expect(await screen.findByRole("alertdialog")).toHaveAccessibleName("Copied");
    expect(dialog()).toHaveAccessibleDescription(message);
    expect(
      within(dialog())
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["OK"]);
  });

  it("reports a refused clipboard write without showing what was copied", async () => {
    const { user } = renderCardScreen(["/view-card/c1"], [card("c1")]);
    const error = vi.spyOn(console, "error");
    host.failures.set("copy_secret", "The clipboard is not available");
    await user.click(screen.getByRole("button", { name: "Copy Card Number" }));
    expect(await screen.findByRole("alertdialog")).toHaveAccessibleName("Error");
    expect(dialog()).toHaveAccessibleDescription("Failed to copy text.");
    expect(error).not.toHaveBeenCalled();
  });

  it("offers no copy of a CVV the card does not have", async () => {
    const { user } = renderCardScreen(["/view-card/c1"], [card("c1", { cvv: "" })]);
    await user.click(screen.getByRole("button", { name: "Copy CVV" }));
    expect(screen.getByRole("button", { name: "Copy CVV" })).toBeDisabled();
    expect(secretCopies()).toEqual([]);
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });

  it.each(["123", "1234"])("masks the CVV %s as three bullets until it is revealed", async (cvv) => {
    const { user } = renderCardScreen(["/view-card/c1"], [card("c1", { cvv })]);
    expect(cvvShown()).toBe("•••");
    await user.click(screen.getByRole("button", { name: "Show CVV" }));
    expect(cvvShown()).toBe(cvv);
    await user.click(screen.getByRole("button", { name: "Hide CVV" }));
    expect(cvvShown()).toBe("•••");
  });

  it.each([
    ["with notes", "Billing: 1 Main St\nPIN 4321", true],
    ["without notes", "", false],
  ])("%s shows the notes section: %s", (_case, notes, shown) => {
    renderCardScreen(["/view-card/c1"], [card("c1", { notes })]);
    const heading = screen.queryByRole("heading", { name: "Notes" });
    expect(heading !== null).toBe(shown);
    if (shown) expect(heading!.nextElementSibling!.textContent).toBe(notes);
  });

  it("draws a card without values with the detail view's stand-ins", () => {
    const blank = card("c1", { cardHolder: "", cardNumber: "", expiry: "", cardType: undefined });
    renderCardScreen(["/view-card/c1"], [blank]);
    expect(screen.getByRole("region", { name: "View Card" })).toHaveTextContent(
      "visa0000CARD HOLDERNameEXPIRES00/00",
    );
  });

  it("finds a deleted card, and leads to its edit screen and back to the wallet", async () => {
    const { user, path } = renderCardScreen(["/view-card/c1"], [card("c1", { isDeleted: true })]);
    await user.click(screen.getByRole("button", { name: "Edit" }));
    expect(path()).toBe("/edit-card/c1");
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    await user.click(screen.getByRole("button", { name: "Back to Wallet" }));
    expect(path()).toBe("/wallet");
  });

  it("goes back to the wallet on Escape", async () => {
    const { user, path } = renderCardScreen(["/view-card/c1"], [card("c1")]);
    await user.keyboard("{Escape}");
    expect(path()).toBe("/wallet");
  });
});

describe("deleting a card", () => {
  it("keeps the card when the dialog is cancelled", async () => {
    const { user, items, path } = renderCardScreen(["/view-card/c1"], [card("c1")]);
    await user.click(screen.getByRole("button", { name: "Delete Card" }));
    expect(dialog()).toHaveAccessibleName("Delete Card");
    expect(dialog()).toHaveAccessibleDescription("Are you sure? This action cannot be undone.");
    await user.click(within(dialog()).getByRole("button", { name: "Cancel" }));
    expect(items()).toEqual([card("c1")]);
    expect(path()).toBe("/view-card/c1");
  });

  it("marks the card deleted, keeps its record and shows the wallet without it", async () => {
    const { user, items, path } = renderCardScreen(["/view-card/c1"], [card("c1")]);
    await user.click(screen.getByRole("button", { name: "Delete Card" }));
    await user.click(within(dialog()).getByRole("button", { name: "Delete" }));
    expect(items()).toEqual([{ ...card("c1"), isDeleted: true, updated_at: expect.any(Number) }]);
    expect(path()).toBe("/wallet");
    expect(await screen.findByText("No cards yet.")).toBeInTheDocument();
  });
});

describe("an unknown id", () => {
  it("shows Card not found. with a way back to the wallet", async () => {
    const { user, path } = renderCardScreen(["/view-card/nope"], [card("c1")]);
    expect(screen.getByText("Card not found.")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Return to Wallet" }));
    expect(path()).toBe("/wallet");
  });
});
