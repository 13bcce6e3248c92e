import { describe, expect, it } from "vitest";
import { strengthRating, strengthScore } from "./strength";

describe("strengthScore", () => {
  it.each([
    ["", 0],
    ["abcdefgh", 0],
    ["abcdefghi", 1],
    ["abcdefghijkl", 1],
    ["abcdefghijklm", 2],
    ["abcdefghijklmnopqrstuvwxyzabcdef", 2],
    ["Abcdefgh", 1],
    ["abcdefg1", 1],
    ["abcdefg!", 1],
    ["abcdefg é", 2],
    ["abcdefghijklmno1", 3],
    ["abcdefghijklmnop", 2],
    ["Abcdefghijklmn1!", 5],
    ["ABCDEFGH12", 3],
    ["aaaaaaa1!", 3],
    // One character each, though the emoji is two UTF-16 units.
    ["abcdefg😀", 1],
  ])("%j scores %i", (password, score) => {
    expect(strengthScore(password)).toBe(score);
  });
});

describe("strengthRating", () => {
  it.each([
    [0, "Weak", "var(--danger)"],
    [1, "Weak", "var(--danger)"],
    [2, "Weak", "var(--danger)"],
    [3, "Good", "#F97316"],
    [4, "Strong", "#22C55E"],
    [5, "Strong", "#22C55E"],
  ])("%i is %s", (score, label, colour) => {
    expect(strengthRating(score)).toEqual({ label, colour });
  });
});
