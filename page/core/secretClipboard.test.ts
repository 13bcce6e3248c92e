import { beforeEach, describe, expect, it } from "vitest";
import { clipboardClearDelay, copySecret } from "./secretClipboard";
import { installFakeHost } from "./testing/fakeHost";

describe("clipboardClearDelay", () => {
  it.each<[string | null, number | null]>([
    ["10", 10_000],
    ["30", 30_000],
    ["60", 60_000],
    ["never", null],
    // Nothing stored, and values no choice stores, mean the default.
    [null, 30_000],
    ["", 30_000],
    ["0", 30_000],
    ["-5", 30_000],
    ["10 seconds", 30_000],
    ["1.5", 30_000],
    // The host keeps a secret for an hour at the most.
    ["86400", 3_600_000],
  ])("%j clears after %j ms", (preference, delay) => {
    expect(clipboardClearDelay(preference)).toBe(delay);
  });
});

describe("copySecret", () => {
  beforeEach(() => localStorage.clear());

  it("hands the host the stored delay, read at each copy, and every delay is one the host takes", async () => {
    const host = installFakeHost();
    for (const choice of ["60", "never"]) {
      localStorage.setItem("clipboardClearTime", choice);
      await expect(copySecret("hunter2")).resolves.toBe(true);
    }
    expect(host.calls.map(({ args }) => args.clearAfterMs)).toEqual([60_000, null]);
  });
});
