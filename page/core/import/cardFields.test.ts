import { describe, expect, it } from "vitest";
import { cardBrand, expiryOf, expiryOfYearMonth } from "./cardFields";

describe("card expiry from a source", () => {
  it.each<[string, string]>([
    [expiryOf("3", "2028"), "03/28"],
    [expiryOf("03", "2028"), "03/28"],
    [expiryOf(12, 2030), "12/30"],
    [expiryOf("7", "29"), "07/29"],
    [expiryOf("13", "2028"), ""],
    [expiryOf("0", "2028"), ""],
    [expiryOf("3", ""), ""],
    [expiryOf(null, "2028"), ""],
    [expiryOfYearMonth(202711), "11/27"],
    [expiryOfYearMonth("202711"), "11/27"],
    [expiryOfYearMonth("2029-01"), "01/29"],
    [expiryOfYearMonth("2029-1"), "01/29"],
    [expiryOfYearMonth("2029-13"), ""],
    [expiryOfYearMonth("01/29"), ""],
    [expiryOfYearMonth(undefined), ""],
  ])("%s is %s", (actual, expected) => {
    expect(actual).toBe(expected);
  });
});

describe("cardBrand", () => {
  it.each([
    ["Visa", "5555555555554444", "visa"],
    ["mc", "", "mastercard"],
    ["American Express", "", "amex"],
    // A brand the wallet doesn't offer is kept, as synced cards keep theirs.
    ["Discover", "6011111111111117", "discover"],
    ["", "4000000000000002", "visa"],
    ["", "5105105105105100", "mastercard"],
    ["", "2221000000000009", "mastercard"],
    ["", "378282246310005", "amex"],
    ["", "6011111111111117", "visa"],
  ])("%s with %s is %s", (source, number, expected) => {
    expect(cardBrand(source, number)).toBe(expected);
  });
});
