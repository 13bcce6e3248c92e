import { describe, expect, it } from "vitest";
import { loginStrength } from "./loginStrength";
import { QUICK_PASSWORD_CHARS, QUICK_PASSWORD_LENGTH, quickPassword } from "./quickPassword";

describe("loginStrength", () => {
  it.each([
    ["", 0],
    ["abcdefgh", 0],
    ["abcdefghi", 1],
    ["abcdefghijkl", 1],
    ["abcdefghijklm", 2],
    ["Abcdefghijklm", 3],
    ["Abcdefghijk1!", 4],
    ["A", 1],
    ["1234567890123", 2],
    ["!!!!!!!!!!!!!", 2],
    ["abc1!", 1],
    ["abc1 ", 1],
    ["abcé1", 1],
    ["Äbcdefghijklm", 2],
    // Eight emoji are eight characters, not sixteen.
    ["😀😀😀😀😀😀😀😀", 0],
  ])("%j scores %i", (password, score) => {
    expect(loginStrength(password)).toBe(score);
  });
});

describe("quickPassword", () => {
  it("draws 16 characters from the 74 and scores at least 2", () => {
    expect(new Set(QUICK_PASSWORD_CHARS).size).toBe(74);
    for (let round = 0; round < 200; round++) {
      const password = quickPassword();
      expect(password).toHaveLength(QUICK_PASSWORD_LENGTH);
      expect([...password].every((char) => QUICK_PASSWORD_CHARS.includes(char))).toBe(true);
      expect(loginStrength(password)).toBeGreaterThanOrEqual(2);
    }
  });
});
