// @vitest-environment node
import { describe, expect, it } from "vitest";
import { decodeBase64, encodeBase64 } from "./base64";

// Node's Buffer is the reference encoder.
const reference = (bytes: Uint8Array) => Buffer.from(bytes).toString("base64");
const random = (length: number) => Uint8Array.from({ length }, () => Math.floor(Math.random() * 256));

describe("Base64", () => {
  it.each([0, 1, 2, 3, 4, 5, 6, 47, 48, 49, 65536 + 1])(
    "matches the reference both ways for %i bytes",
    async (length) => {
      const bytes = random(length);
      await expect(encodeBase64(bytes)).resolves.toBe(reference(bytes));
      expect(decodeBase64(reference(bytes))).toEqual(bytes);
    },
  );

  const SLICE = 3 * 16384;
  it.each([0, 1, SLICE - 1, SLICE, SLICE + 1, SLICE * 2 + 2])(
    "pauses between slices of %i bytes and writes the same text",
    async (length) => {
      const bytes = random(length);
      let pauses = 0;
      const sliced = await encodeBase64(bytes, async () => void (pauses += 1));
      expect(sliced).toBe(reference(bytes));
      expect(pauses).toBe(Math.max(0, Math.ceil(length / SLICE) - 1));
    },
  );

  it("covers every byte value", async () => {
    const bytes = Uint8Array.from({ length: 256 }, (_, i) => i);
    await expect(encodeBase64(bytes)).resolves.toBe(reference(bytes));
    expect(decodeBase64(reference(bytes))).toEqual(bytes);
  });

  it.each([
    ["a length that isn't a multiple of four", "QUJDRA"],
    ["white space", "QUJD RA=="],
    ["a line break", "QUJD\nRA=="],
    ["padding inside", "QQ==QUJD"],
    ["padding in the third place only", "QU=D"],
    ["three padding characters", "Q==="],
    ["only padding", "===="],
    ["the URL-safe alphabet", "-_-_"],
    ["a Latin-1 letter", "QUJé"],
    ["a character beyond Latin-1", "QUJ€"],
  ])("refuses %s", (_, text) => {
    expect(decodeBase64(text)).toBeNull();
  });
});
