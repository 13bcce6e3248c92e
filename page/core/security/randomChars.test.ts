import { afterEach, describe, expect, it, vi } from "vitest";
import { randomChars } from "./randomChars";

/** Makes getRandomValues hand out these 32-bit values, in order, across calls. */
function feedDraws(values: number[]) {
  const queue = [...values];
  vi.spyOn(crypto, "getRandomValues").mockImplementation((array) => {
    const target = array as Uint32Array;
    for (let i = 0; i < target.length; i++) target[i] = queue.shift() ?? 0;
    return array;
  });
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe("randomChars", () => {
  it.each([
    { count: 0, alphabet: "abc" },
    { count: 1, alphabet: "x" },
    { count: 16, alphabet: "0123456789" },
    { count: 20000, alphabet: "ab" },
    { count: 5, alphabet: "😀🔑" },
  ])("draws $count characters only from $alphabet", ({ count, alphabet }) => {
    const drawn = Array.from(randomChars(count, alphabet));
    expect(drawn).toHaveLength(count);
    expect(drawn.every((char) => alphabet.includes(char))).toBe(true);
  });

  it.each([
    // 2^32 mod 3 = 1: the one draw 2^32 − 1 would favour "a", so it is thrown away.
    { alphabet: "abc", draws: [2 ** 32 - 1, 5], expected: "c" },
    // 2^32 mod 74 = 44: the top 44 values are rejected, the one below them is kept.
    { alphabet: "x".repeat(73) + "y", draws: [2 ** 32 - 44, 2 ** 32 - 1, 2 ** 32 - 45], expected: "y" },
    { alphabet: "ab", draws: [2 ** 32 - 1], expected: "b" },
  ])("rejects the draws that would bias $alphabet", ({ alphabet, draws, expected }) => {
    feedDraws(draws);
    expect(randomChars(1, alphabet)).toBe(expected);
  });

  it("refuses an empty alphabet", () => {
    expect(() => randomChars(4, "")).toThrow(RangeError);
  });
});
