import { randomChars } from "./randomChars";

/** Which character sets a generated password draws from. */
export interface CharacterOptions {
  uppercase: boolean;
  lowercase: boolean;
  numbers: boolean;
  symbols: boolean;
}

export const DEFAULT_OPTIONS: CharacterOptions = {
  uppercase: true,
  lowercase: true,
  numbers: true,
  symbols: true,
};
export const MIN_LENGTH = 8;
export const MAX_LENGTH = 32;
export const DEFAULT_LENGTH = 16;

// Joined in this order, so the same options always give the same pool.
const CHARACTER_SETS: [keyof CharacterOptions, string][] = [
  ["uppercase", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"],
  ["lowercase", "abcdefghijklmnopqrstuvwxyz"],
  ["numbers", "0123456789"],
  ["symbols", "!@#$%^&*()_+~`|}{[]:;?><,./-="],
];

/**
 * The pool of the chosen sets. With every set off, lowercase is switched back on: the options
 * given back are the ones the pool was built from, and the screen shows those.
 */
export function characterPool(options: CharacterOptions): { pool: string; options: CharacterOptions } {
  const pool = CHARACTER_SETS.filter(([set]) => options[set])
    .map(([, characters]) => characters)
    .join("");
  if (pool !== "") return { pool, options };
  return characterPool({ ...options, lowercase: true });
}

/** A fresh password of `length` characters drawn from the chosen sets, and the options it used. */
export function generatePassword(
  length: number,
  options: CharacterOptions,
): { password: string; options: CharacterOptions } {
  const { pool, options: used } = characterPool(options);
  return { password: randomChars(length, pool), options: used };
}
