import { describe, expect, it } from "vitest";
import {
  cardFaceTexts,
  DETAIL_PLACEHOLDERS,
  EDITOR_PLACEHOLDERS,
  groupCardNumber,
  WALLET_PLACEHOLDERS,
  type CardFaceSource,
} from "./cardFace";

describe("groupCardNumber", () => {
  it.each([
    ["16 digits", "4111111111111111", "4111 1111 1111 1111"],
    ["15 digits", "378282246310005", "3782 8224 6310 005"],
    ["the wallet's placeholder", "0000000000000000", "0000 0000 0000 0000"],
    ["exactly four digits", "0000", "0000"],
    ["fewer than four digits", "123", "123"],
    ["nothing", "", ""],
    ["blanks already present", "4111 1111 1111 1111", "4111  1111  1111  1111"],
    ["a non-digit starting a new run", "12-34567", "12-3456 7"],
    ["dashes between groups", "4111-1111", "4111 -1111"],
    ["blanks at the ends", " 1234 ", "1234"],
  ])("%s: %j shows as %j", (_case, number, shown) => {
    expect(groupCardNumber(number)).toBe(shown);
  });
});

describe("cardFaceTexts", () => {
  const full: CardFaceSource = {
    cardHolder: "ANA EXAMPLE",
    cardNumber: "4111111111111111",
    expiry: "12/29",
    cardType: "amex",
  };

  it.each([
    ["wallet", WALLET_PLACEHOLDERS, { holder: "Your Name", number: "0000000000000000", expiry: "00/00" }],
    ["editor", EDITOR_PLACEHOLDERS, { holder: "CARD HOLDER", number: "0000000000000000", expiry: "MM/YY" }],
    ["detail view", DETAIL_PLACEHOLDERS, { holder: "Name", number: "0000", expiry: "00/00" }],
  ])("the %s stands in for missing and empty values", (_where, placeholders, shown) => {
    const missing = cardFaceTexts({}, placeholders);
    const empty = cardFaceTexts({ cardHolder: "", cardNumber: "", expiry: "", cardType: "" }, placeholders);
    expect(missing).toEqual({ ...shown, type: "visa" });
    expect(empty).toEqual(missing);
    expect(cardFaceTexts(full, placeholders)).toEqual({
      holder: "ANA EXAMPLE",
      number: "4111111111111111",
      expiry: "12/29",
      type: "amex",
    });
  });

  it("draws fields of the wrong kind from a synced card as text, or as missing", () => {
    expect(
      cardFaceTexts({ cardHolder: { first: "Ana" }, cardNumber: 4111, expiry: null }, WALLET_PLACEHOLDERS),
    ).toEqual({ holder: "Your Name", number: "4111", expiry: "00/00", type: "visa" });
  });
});
