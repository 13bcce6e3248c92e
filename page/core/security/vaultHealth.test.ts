import { describe, expect, it } from "vitest";
import { healthColour, vaultHealth, type ScanCounts } from "./vaultHealth";

const counts = (total: number, exposed: number, failed: number): ScanCounts => ({ total, exposed, failed });

describe("vaultHealth", () => {
  it.each<[ScanCounts, number | null]>([
    [counts(0, 0, 0), 100],
    [counts(3, 0, 0), 100],
    [counts(3, 1, 0), 67],
    [counts(200, 1, 0), 99],
    [counts(201, 1, 0), 100],
    [counts(8, 3, 0), 62],
    [counts(2, 1, 0), 50],
    [counts(3, 3, 0), 0],
    // Failed lookups leave the share: 1 of the 2 checked is exposed.
    [counts(3, 1, 1), 50],
    [counts(4, 0, 2), 100],
    [counts(3, 0, 3), null],
  ])("%j gives %j", (scan, health) => {
    expect(vaultHealth(scan)).toBe(health);
  });
});

describe("healthColour", () => {
  it.each([
    [counts(3, 0, 0), "#34C759"],
    [counts(3, 1, 0), "#FF3B30"],
    [counts(201, 1, 0), "#FF3B30"],
    [counts(3, 1, 1), "#FF3B30"],
    [counts(4, 0, 2), "var(--subText)"],
    [counts(3, 0, 3), "var(--subText)"],
  ])("%j is %s", (scan, colour) => {
    expect(healthColour(scan)).toBe(colour);
  });
});
