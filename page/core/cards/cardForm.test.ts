import { describe, expect, it } from "vitest";
import type { VaultItem } from "../vault/vaultItem";
import {
  cardChanges,
  cardFormOf,
  cardName,
  EMPTY_CARD_FORM,
  isCardComplete,
  newCard,
  type CardForm,
} from "./cardForm";

const FORM: CardForm = {
  holder: "ANA EXAMPLE",
  number: "378282246310005",
  expiry: "12/29",
  cvv: "",
  type: "amex",
  notes: "PIN 1234",
};

describe("isCardComplete", () => {
  it.each<[string, Partial<CardForm>, boolean]>([
    ["15 digits and no CVV or notes", { cvv: "", notes: "" }, true],
    ["16 digits", { number: "4111111111111111" }, true],
    ["14 digits", { number: "37828224631000" }, false],
    ["no holder", { holder: "" }, false],
    ["a holder of blanks only", { holder: "   " }, false],
    ["no expiry", { expiry: "" }, false],
    ["a single expiry digit", { expiry: "1" }, true],
  ])("%s: %s", (_case, change, complete) => {
    expect(isCardComplete({ ...FORM, ...change })).toBe(complete);
  });
});

describe("cardName", () => {
  it.each([
    ["amex", "378282246310005", "AMEX ending in 0005"],
    ["visa", "4111111111111234", "VISA ending in 1234"],
    ["mastercard", "5555555555554444", "MASTERCARD ending in 4444"],
  ])("%s %s is %j", (type, number, name) => {
    expect(cardName(type, number)).toBe(name);
  });
});

describe("the written fields", () => {
  it("gives a new card every field in its stored order", () => {
    const card = newCard(FORM);
    expect(Object.keys(card)).toEqual([
      "type",
      "name",
      "cardHolder",
      "cardNumber",
      "expiry",
      "cvv",
      "cardType",
      "notes",
      "color",
      "icon",
    ]);
    expect(card).toMatchObject({ type: "card", name: "AMEX ending in 0005", color: "#007AFF", icon: "card" });
  });

  it("writes no type, colour or icon on an edit, and the holder in capitals", () => {
    const changes = cardChanges({ ...FORM, holder: "ana example" });
    expect(changes).not.toHaveProperty("type");
    expect(changes).not.toHaveProperty("color");
    expect(changes).not.toHaveProperty("icon");
    expect(changes.cardHolder).toBe("ANA EXAMPLE");
  });
});

describe("cardFormOf", () => {
  const base: VaultItem = { id: "c1", created_at: 1, updated_at: 1, type: "card" };

  it("fills the form from the item's fields", () => {
    const item = {
      ...base,
      cardHolder: "ANA",
      cardNumber: "4111111111111111",
      expiry: "01/30",
      cvv: "321",
      cardType: "mastercard",
      notes: "n",
    };
    expect(cardFormOf(item)).toEqual({
      holder: "ANA",
      number: "4111111111111111",
      expiry: "01/30",
      cvv: "321",
      type: "mastercard",
      notes: "n",
    });
  });

  it("opens a card without fields like the add screen, and keeps an unknown brand", () => {
    expect(cardFormOf(base)).toEqual(EMPTY_CARD_FORM);
    expect(cardFormOf({ ...base, cardType: "discover" }).type).toBe("discover");
  });
});
