// @vitest-environment node
import { describe, expect, it } from "vitest";
import { jsonBytesInSlices } from "./slices";

// What JSON.stringify writes for an element of an array, in UTF-8.
const encoder = new TextEncoder();
const element = (value: unknown) => encoder.encode(JSON.stringify(value) ?? "null");
const text = async (items: unknown[]) => new TextDecoder().decode(await jsonBytesInSlices(items, element));

const item = (i: number) => ({
  id: `id-${i}`,
  name: `Service ${i}`,
  notes: 'quote " and \\ and \u2028',
  n: i,
});

describe("jsonBytesInSlices", () => {
  it.each<[string, unknown[]]>([
    ["text outside ASCII", [{ name: "Zoë 日本 🔑" }, { notes: "\ud800 lone" }]],
    ["an empty vault", []],
    ["one item", [item(1)]],
    ["exactly one slice", Array.from({ length: 250 }, (_, i) => item(i))],
    ["one past a slice", Array.from({ length: 251 }, (_, i) => item(i))],
    ["several slices and a part", Array.from({ length: 4500 }, (_, i) => item(i))],
    ["elements JSON writes as null", [item(1), undefined, () => 1, Symbol("s"), null, item(2)]],
    [
      "values of every kind",
      [[1, [2]], "text", 3.5, true, { nested: { deeper: [] } }, { toJSON: () => "own" }],
    ],
  ])("writes %s as JSON.stringify writes the array, in UTF-8", async (_, items) => {
    await expect(text(items)).resolves.toBe(JSON.stringify(items));
  });

  it("yields to the event loop between slices, not only to promise callbacks", async () => {
    let written = false;
    const writing = jsonBytesInSlices(
      Array.from({ length: 4000 }, (_, i) => item(i)),
      element,
    ).then(() => (written = true));
    for (let i = 0; i < 10; i++) await Promise.resolve();
    expect(written).toBe(false);
    await writing;
  });
});
