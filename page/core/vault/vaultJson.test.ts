// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import type { VaultItem } from "./vaultItem";
import { createVaultJson } from "./vaultJson";

const login = (i: number, extra: Partial<VaultItem> = {}): VaultItem => ({
  id: `id-${i}`,
  created_at: i,
  updated_at: i,
  type: "password",
  name: `Service ${i}`,
  notes: 'quote " and \\ and \u2028 and Zoë 日本 🔑',
  ...extra,
});
const vault = (count: number) => Array.from({ length: count }, (_, i) => login(i));
const text = (bytes: Uint8Array) => new TextDecoder().decode(bytes);

/** Each change as the vault store makes it: new arrays, and new objects only for changed entries. */
const changes: [string, (items: VaultItem[]) => VaultItem[]][] = [
  ["an entry added first", (items) => [login(900), ...items]],
  ["an entry added last", (items) => [...items, login(901)]],
  [
    "the first entry changed",
    (items) => items.map((item, i) => (i === 0 ? { ...item, name: "First" } : item)),
  ],
  [
    "the last entry changed",
    (items) => items.map((item, i, all) => (i === all.length - 1 ? { ...item, notes: "" } : item)),
  ],
  [
    "an entry in the middle changed",
    (items) => items.map((item, i) => (i === 300 ? { ...item, notes: "x".repeat(5000) } : item)),
  ],
  ["an entry in the middle removed", (items) => items.filter((_, i) => i !== 300)],
  [
    "two entries far apart changed",
    (items) => items.map((item, i) => (i === 2 || i === 500 ? { ...item } : item)),
  ],
  ["every entry replaced", (items) => items.map((item) => ({ ...item }))],
  ["the same entries in a new array", (items) => [...items]],
  [
    "many long entries added in the middle",
    (items) => [
      ...items.slice(0, 350),
      ...Array.from({ length: 200 }, (_, i) => login(2000 + i, { notes: "y".repeat(500) })),
      ...items.slice(350),
    ],
  ],
  ["the order reversed", (items) => [...items].reverse()],
  ["all but one removed", (items) => items.slice(400, 401)],
  ["every entry removed", () => []],
];

describe("createVaultJson", () => {
  it.each(changes)("after %s, writes what JSON.stringify writes, in UTF-8", async (_, change) => {
    const json = createVaultJson();
    const before = vault(700);
    expect(text(await json.write(before))).toBe(JSON.stringify(before));
    const after = change(before);
    expect(text(await json.write(after))).toBe(JSON.stringify(after));
    // And once more on top of that, from the places the change left.
    const again = [login(999), ...after.map((item, i) => (i === 1 ? { ...item, name: "Again" } : item))];
    expect(text(await json.write(again))).toBe(JSON.stringify(again));
  });

  it.each<[string, VaultItem[]]>([
    ["an empty vault", []],
    ["one entry", [login(1)]],
    ["entries across several slices", vault(1300)],
  ])("writes %s from scratch, and again from itself", async (_, items) => {
    const json = createVaultJson();
    expect(text(await json.write(items))).toBe(JSON.stringify(items));
    expect(text(await json.write([...items]))).toBe(JSON.stringify(items));
  });

  it("writes only the entries that are new objects", async () => {
    const json = createVaultJson();
    const before = vault(500);
    await json.write(before);
    const stringify = vi.spyOn(JSON, "stringify");
    await json.write(before.map((item, i) => (i === 250 ? { ...item, name: "Changed" } : item)));
    expect(stringify).toHaveBeenCalledTimes(1);
    stringify.mockRestore();
  });

  it("leaves no byte of an earlier vault behind its JSON, in place or in new memory, nor after forget", async () => {
    const json = createVaultJson();
    const large = await json.write(vault(20));
    const memory = (bytes: Uint8Array) => new Uint8Array(bytes.buffer);
    const first = memory(large);

    const shrunk = await json.write(vault(20).slice(0, 2));
    expect(shrunk.buffer).toBe(large.buffer);
    expect(
      memory(shrunk)
        .subarray(shrunk.length)
        .every((byte) => byte === 0),
    ).toBe(true);

    const grown = await json.write(vault(60));
    expect(grown.buffer).not.toBe(large.buffer);
    expect(first.every((byte) => byte === 0)).toBe(true);

    json.forget();
    expect(memory(grown).every((byte) => byte === 0)).toBe(true);
    const items = vault(2);
    expect(text(await json.write(items))).toBe(JSON.stringify(items));
  });

  it("gives way to the event loop while writing a large vault, not only to promise callbacks", async () => {
    let written = false;
    const writing = createVaultJson()
      .write(vault(4000))
      .then(() => (written = true));
    for (let i = 0; i < 10; i++) await Promise.resolve();
    expect(written).toBe(false);
    await writing;
  });
});
