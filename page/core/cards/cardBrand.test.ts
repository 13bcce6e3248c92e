import { describe, expect, it } from "vitest";
import { brandGradient } from "./cardBrand";

describe("brandGradient", () => {
  it.each([
    ["visa", "#1A2980", "#26D0CE"],
    ["mastercard", "#FF512F", "#DD2476"],
    ["amex", "#232526", "#414345"],
    ["discover", "#4DA0B0", "#D39D38"],
    ["VISA", "#4DA0B0", "#D39D38"],
    ["", "#4DA0B0", "#D39D38"],
    ["constructor", "#4DA0B0", "#D39D38"],
  ])("%j runs from %s to %s", (type, from, to) => {
    expect(brandGradient(type)).toEqual({ from, to });
  });
});
