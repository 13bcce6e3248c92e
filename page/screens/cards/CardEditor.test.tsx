import { screen, within } from "@testing-library/preact";
import { describe, expect, it } from "vitest";
import { card, renderCardScreen } from "../../testing/renderCardScreen";

const field = (label: string) => screen.getByLabelText(label);
const preview = () => screen.getByRole("group", { name: "Card Preview" });
const dialog = () => screen.queryByRole("alertdialog");

async function fillCard(user: ReturnType<typeof renderCardScreen>["user"], number = "378282246310005") {
  await user.type(field("Number"), number);
  await user.type(field("Holder"), "ana example");
  await user.type(field("Exp."), "1229");
  await user.click(screen.getByRole("radio", { name: "amex" }));
}

describe("the input rules as typed", () => {
  it.each([
    ["Number", "41a1 1-1b", "41111"],
    ["Number", "41111111111111112", "4111111111111111"],
    ["Holder", "ana example", "ANA EXAMPLE"],
    ["Exp.", "12", "12/"],
    ["Exp.", "12{Backspace}", "12/"],
    ["Exp.", "1", "1"],
    ["Exp.", "122999", "12/29"],
    ["CVV", "1a2345", "1234"],
  ])("%s takes %j as %j", async (label, typed, held) => {
    const { user } = renderCardScreen(["/add-card"], []);
    await user.type(field(label), typed);
    expect(field(label)).toHaveValue(held);
  });

  it("cuts a pasted number with blanks to 16 characters before removing the blanks", async () => {
    const { user } = renderCardScreen(["/add-card"], []);
    await user.click(field("Number"));
    await user.paste("4111 1111 1111 1234");
    expect(field("Number")).toHaveValue("4111111111111");
  });
});

describe("the card editor", () => {
  it("draws the preview from the form, with its stand-ins while fields are empty", async () => {
    const { user } = renderCardScreen(["/add-card"], []);
    expect(preview()).toHaveTextContent("visa0000 0000 0000 0000CARD HOLDERCARD HOLDEREXPIRESMM/YY");
    await fillCard(user);
    expect(preview()).toHaveTextContent("amex3782 8224 6310 005CARD HOLDERANA EXAMPLEEXPIRES12/29");
    expect(screen.getByRole("radio", { name: "amex" })).toBeChecked();
  });

  it("masks the CVV until its eye button shows it", async () => {
    const { user } = renderCardScreen(["/add-card"], []);
    expect(field("CVV")).toHaveAttribute("type", "password");
    await user.click(screen.getByRole("button", { name: "Show CVV" }));
    expect(field("CVV")).toHaveAttribute("type", "text");
    await user.click(screen.getByRole("button", { name: "Hide CVV" }));
    expect(field("CVV")).toHaveAttribute("type", "password");
  });

  it.each([
    ["a 14-digit number", "Number", "37828224631000"],
    ["no holder", "Holder", ""],
    ["no expiry", "Exp.", ""],
  ])("refuses %s as an incomplete card and keeps the input", async (_case, label, value) => {
    const { user, items, path } = renderCardScreen(["/wallet", "/add-card"], []);
    await fillCard(user);
    await user.clear(field(label));
    if (value) await user.type(field(label), value);
    await user.click(screen.getByRole("button", { name: "Save" }));

    expect(dialog()).toHaveAccessibleName("Incomplete Card");
    expect(dialog()).toHaveAccessibleDescription("Please fill in the required card details.");
    await user.click(within(dialog()!).getByRole("button", { name: "OK" }));
    expect(items()).toEqual([]);
    expect(path()).toBe("/add-card");
    expect(field(label)).toHaveValue(value);
    expect(field("Exp.")).toHaveValue(label === "Exp." ? "" : "12/29");
  });

  it("adds the whole card, without CVV or notes, and goes to the wallet", async () => {
    const { user, items, path } = renderCardScreen(["/add-card"], []);
    await fillCard(user);
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(items()).toEqual([
      {
        id: expect.any(String),
        created_at: expect.any(Number),
        updated_at: expect.any(Number),
        type: "card",
        name: "AMEX ending in 0005",
        cardHolder: "ANA EXAMPLE",
        cardNumber: "378282246310005",
        expiry: "12/29",
        cvv: "",
        cardType: "amex",
        notes: "",
        color: "#007AFF",
        icon: "card",
      },
    ]);
    expect(path()).toBe("/wallet");
  });

  it("goes back on Cancel without saving", async () => {
    const { user, items, path } = renderCardScreen(["/wallet", "/add-card"], []);
    await fillCard(user);
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    expect(path()).toBe("/wallet");
    expect(items()).toEqual([]);
  });
});

describe("the edit screen", () => {
  const stored = card("c1", { cvv: "4321", notes: "PIN 1", mobileField: "kept", isDeleted: true });

  it("opens with the card's values, renames it after a new brand and number, and goes back", async () => {
    const { user, items, path } = renderCardScreen(["/view-card/c1", "/edit-card/c1"], [stored]);
    expect(screen.getByRole("heading", { name: "Edit Card" })).toBeInTheDocument();
    expect(field("Number")).toHaveValue("4111111111111111");
    expect(field("Holder")).toHaveValue("ANA EXAMPLE");
    expect(field("Exp.")).toHaveValue("12/29");
    expect(field("CVV")).toHaveValue("4321");
    expect(field("Notes")).toHaveValue("PIN 1");
    expect(screen.getByRole("radio", { name: "visa" })).toBeChecked();

    await user.click(screen.getByRole("radio", { name: "mastercard" }));
    await user.clear(field("Number"));
    await user.type(field("Number"), "5555555555554444");
    await user.click(screen.getByRole("button", { name: "Update" }));

    const [updated] = items();
    expect(updated).toEqual({
      ...stored,
      name: "MASTERCARD ending in 4444",
      cardNumber: "5555555555554444",
      cardType: "mastercard",
      updated_at: expect.any(Number),
    });
    expect(updated!.updated_at).toBeGreaterThan(stored.updated_at);
    expect(path()).toBe("/view-card/c1");
  });

  it("shows only the text Card not found. for an unknown id", () => {
    renderCardScreen(["/edit-card/nope"], [card("c1")]);
    expect(screen.getByRole("region", { name: "Edit Card" })).toHaveTextContent(/^Card not found\.$/);
    expect(screen.queryByRole("button")).toBeNull();
  });
});
