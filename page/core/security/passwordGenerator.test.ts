import { describe, expect, it } from "vitest";
import { characterPool, DEFAULT_OPTIONS, generatePassword, type CharacterOptions } from "./passwordGenerator";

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

/** Every combination of the four options, all off included. */
const ALL_OPTION_SETS: CharacterOptions[] = Array.from({ length: 16 }, (_, bits) =>
  options(Boolean(bits & 8), Boolean(bits & 4), Boolean(bits & 2), Boolean(bits & 1)),
);

/**
 * The chi-square value above which a uniform source fails with probability about 1e-6, by the
 * Wilson-Hilferty approximation: rare enough never to fail a sound draw in practice.
 */
function chiSquareLimit(degrees: number): number {
  const z = 4.75;
  const spread = 2 / (9 * degrees);
  return degrees * (1 - spread + z * Math.sqrt(spread)) ** 3;
}

describe("generatePassword", () => {
  it.each(ALL_OPTION_SETS.map((chosen) => [JSON.stringify(chosen), chosen] as const))(
    "draws every character of the pool equally often, and nothing else (%s)",
    (_, chosen) => {
      const { pool } = characterPool(chosen);
      const counts = new Map([...pool].map((character) => [character, 0]));
      const strays: string[] = [];
      const passwords = 1000;
      for (let drawn = 0; drawn < passwords; drawn += 1) {
        const { password, options: used } = generatePassword(32, chosen);
        expect(used).toEqual(characterPool(chosen).options);
        expect(password).toHaveLength(32);
        for (const character of password) {
          const count = counts.get(character);
          if (count === undefined) strays.push(character);
          else counts.set(character, count + 1);
        }
      }
      expect(strays).toEqual([]);
      const expected = (passwords * 32) / pool.length;
      const chiSquare = [...counts.values()].reduce(
        (sum, count) => sum + (count - expected) ** 2 / expected,
        0,
      );
      expect(chiSquare).toBeLessThan(chiSquareLimit(pool.length - 1));
    },
  );

  it.each([8, 9, 31, 32])("gives exactly %i characters", (length) => {
    expect(generatePassword(length, DEFAULT_OPTIONS).password).toHaveLength(length);
  });
});
