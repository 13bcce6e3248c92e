import { describe, expect, it } from "vitest";
import { characterPool, type CharacterOptions } from "./passwordOptions";

const UPPER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const LOWER = "abcdefghijklmnopqrstuvwxyz";
const DIGITS = "0123456789";
const SYMBOLS = "!@#$%^&*()_+~`|}{[]:;?><,./-=";

const options = (
  uppercase: boolean,
  lowercase: boolean,
  numbers: boolean,
  symbols: boolean,
): CharacterOptions => ({
  uppercase,
  lowercase,
  numbers,
  symbols,
});

describe("characterPool", () => {
  it("has the 29 symbols, the grave accent 14th and the bar 15th", () => {
    expect([...SYMBOLS]).toHaveLength(29);
    expect([SYMBOLS[13], SYMBOLS[14]]).toEqual(["`", "|"]);
  });

  it.each([
    [options(true, true, true, true), UPPER + LOWER + DIGITS + SYMBOLS, 91],
    [options(true, false, false, false), UPPER, 26],
    [options(false, true, true, false), LOWER + DIGITS, 36],
    [options(true, false, true, true), UPPER + DIGITS + SYMBOLS, 65],
    [options(false, false, false, true), SYMBOLS, 29],
  ])("joins the chosen sets in order (%j)", (chosen, pool, size) => {
    expect(characterPool(chosen)).toEqual({ pool, options: chosen });
    expect(pool).toHaveLength(size);
  });

  it("turns lowercase back on when every set is off", () => {
    expect(characterPool(options(false, false, false, false))).toEqual({
      pool: LOWER,
      options: options(false, true, false, false),
    });
  });
});
