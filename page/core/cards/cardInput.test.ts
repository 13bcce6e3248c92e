import { describe, expect, it } from "vitest";
import { filterCardHolder, filterCardNumber, filterCvv, filterExpiry } from "./cardInput";

describe("filterCardNumber", () => {
  it.each([
    ["digits", "4111", "4111"],
    ["letters, blanks and dashes", "41a1 1-1b", "41111"],
    ["16 digits", "4111111111111111", "4111111111111111"],
    ["a seventeenth digit", "41111111111111112", "4111111111111111"],
    // The field takes 16 characters before the blanks go, so the last three digits never arrive.
    ["a pasted 16-digit number with blanks", "4111 1111 1111 1234", "4111111111111"],
    ["a pasted number with dashes", "3782-822463-10005", "37828224631000"],
    ["non-ASCII digits", "٤١١١", ""],
    ["nothing", "", ""],
  ])("%s: %j becomes %j", (_case, typed, held) => {
    expect(filterCardNumber(typed)).toBe(held);
  });
});

describe("filterCardHolder", () => {
  it.each([
    ["lower case", "ana example", "ANA EXAMPLE"],
    ["accents", "zoë ñúñez", "ZOË ÑÚÑEZ"],
    ["a sharp s, which grows", "straße", "STRASSE"],
    ["digits and marks", "o'neil 2nd", "O'NEIL 2ND"],
  ])("%s: %j becomes %j", (_case, typed, held) => {
    expect(filterCardHolder(typed)).toBe(held);
  });
});

describe("filterExpiry", () => {
  it.each([
    ["one digit", "1", "1"],
    ["two digits", "12", "12/"],
    ["the slash deleted again", "12", "12/"],
    ["three digits", "12/2", "12/2"],
    ["four digits typed bare", "1229", "12/29"],
    ["the full form", "12/29", "12/29"],
    ["a digit beyond the fourth", "12/299", "12/29"],
    ["a pasted date with a long year", "12/2029", "12/20"],
    ["letters", "ab", ""],
    ["a month out of range", "99", "99/"],
    ["nothing", "", ""],
  ])("%s: %j becomes %j", (_case, typed, held) => {
    expect(filterExpiry(typed)).toBe(held);
  });
});

describe("filterCvv", () => {
  it.each([
    ["three digits", "123", "123"],
    ["four digits", "1234", "1234"],
    ["a fifth digit", "12345", "1234"],
    ["letters", "1a2b", "12"],
    ["nothing", "", ""],
  ])("%s: %j becomes %j", (_case, typed, held) => {
    expect(filterCvv(typed)).toBe(held);
  });
});
