import { describe, expect, it } from "vitest";
import type { VaultItem } from "../vault/vaultItem";
import { CLOCK_SKEW_MS, isVaultItem, itemStamp, mergeVaultItems } from "./mergeVaultItems";

type Stamps = Partial<Pick<VaultItem, "created_at" | "updated_at" | "isDeleted">>;

// `side` tells which version of an id ended up in the result.
const desk = (id: string, stamps: Stamps = {}) => ({ id, side: "desk", ...stamps }) as unknown as VaultItem;
const phone = (id: string, stamps: Stamps = {}) => ({ id, side: "phone", ...stamps }) as unknown as VaultItem;
const at = (updated_at: number) => ({ updated_at, created_at: 1 });
const NOW = 1_765_000_000_000;

/** The result as "id:side" (plus ":deleted" for tombstones), which shows both order and winners. */
function outline(items: readonly VaultItem[]): string[] {
  return items.map((item) => `${item.id}:${String(item.side)}${item.isDeleted ? ":deleted" : ""}`);
}

describe("mergeVaultItems", () => {
  it.each<[string, VaultItem[], unknown[], string[]]>([
    [
      "an equal stamp keeps the local item; a new id goes to the end",
      [desk("A", at(100)), desk("B", at(200))],
      [phone("B", at(200)), phone("C", at(50))],
      ["A:desk", "B:desk", "C:phone"],
    ],
    [
      "a newer incoming item replaces the local one in place",
      [desk("A", at(100)), desk("B", at(200))],
      [phone("B", at(201)), phone("C", at(50))],
      ["A:desk", "B:phone", "C:phone"],
    ],
    ["an older incoming item loses", [desk("A", at(100))], [phone("A", at(99))], ["A:desk"]],
    [
      "an updated_at of 0 falls back to created_at (the local one is newer)",
      [desk("A", { updated_at: 0, created_at: 300 })],
      [phone("A", at(250))],
      ["A:desk"],
    ],
    [
      "an updated_at of 0 falls back to created_at (the incoming one is newer)",
      [desk("A", { updated_at: 0, created_at: 300 })],
      [phone("A", at(301))],
      ["A:phone"],
    ],
    [
      "a missing updated_at falls back to created_at",
      [desk("A", { created_at: 300 })],
      [phone("A", { created_at: 299 })],
      ["A:desk"],
    ],
    ["an unstamped local item loses to any stamped version", [desk("A")], [phone("A", at(1))], ["A:phone"]],
    ["of two unstamped versions the local one stays", [desk("A")], [phone("A")], ["A:desk"]],
    [
      "a stamp that is not a number counts as unset",
      [desk("A", at(100))],
      [phone("A", { updated_at: "999" as unknown as number, created_at: 50 })],
      ["A:desk"],
    ],
    [
      "a newer incoming tombstone replaces the live item and is kept",
      [desk("A", at(100))],
      [phone("A", { ...at(200), isDeleted: true })],
      ["A:phone:deleted"],
    ],
    [
      "a local tombstone stays against an older incoming version",
      [desk("A", { ...at(200), isDeleted: true })],
      [phone("A", at(150))],
      ["A:desk:deleted"],
    ],
    [
      "a newer edit from the other side brings a deleted item back",
      [desk("A", { ...at(200), isDeleted: true })],
      [phone("A", at(300))],
      ["A:phone"],
    ],
    [
      "an incoming tombstone of an id the desktop never had is added",
      [desk("A", at(1))],
      [phone("B", { ...at(5), isDeleted: true })],
      ["A:desk", "B:phone:deleted"],
    ],
    [
      "a later local duplicate takes the earlier one's place, whatever its stamp",
      [desk("A", at(500)), desk("B", at(1)), { ...desk("A", at(10)), side: "desk-again" } as VaultItem],
      [],
      ["A:desk-again", "B:desk"],
    ],
    [
      "of two new incoming duplicates the second wins only with a greater stamp",
      [],
      [
        phone("N", at(10)),
        { ...phone("N", at(11)), side: "phone-newer" },
        phone("M", at(5)),
        phone("M", at(5)),
      ],
      ["N:phone-newer", "M:phone"],
    ],
    [
      "an incoming duplicate of a local id is compared against the current winner",
      [desk("A", at(10))],
      [phone("A", at(20)), { ...phone("A", at(15)), side: "phone-older" }],
      ["A:phone"],
    ],
    [
      "an empty incoming list leaves the local vault as it was",
      [desk("A", at(1)), desk("B", at(2))],
      [],
      ["A:desk", "B:desk"],
    ],
    [
      "an empty local vault takes the incoming items in the order received",
      [],
      [phone("C", at(3)), phone("A", at(1)), phone("B", at(2))],
      ["C:phone", "A:phone", "B:phone"],
    ],
    [
      "ids that name built-in object members are ordinary ids",
      [desk("__proto__", at(1)), desk("constructor", at(1))],
      [phone("constructor", at(2)), phone("toString", at(1))],
      ["__proto__:desk", "constructor:phone", "toString:phone"],
    ],
    [
      "incoming entries that are not objects with a text id are skipped",
      [desk("A", at(1))],
      [null, 7, "A", [], {}, { id: 7 }, { id: null }, [phone("A", at(9))], phone("B", at(2))],
      ["A:desk", "B:phone"],
    ],
    [
      "an incoming tombstone stamped beyond a day from now is malformed, and cannot hide the entry",
      [desk("A", at(100))],
      [
        phone("A", { updated_at: 1e308, isDeleted: true }),
        phone("B", { updated_at: NOW + CLOCK_SKEW_MS + 1 }),
      ],
      ["A:desk"],
    ],
    [
      "incoming items whose updated_at is missing, negative, fractional or not a number are skipped",
      [desk("A", at(100))],
      [
        phone("A"),
        phone("A", at(-5)),
        phone("A", at(200.5)),
        phone("A", { updated_at: "999" as unknown as number }),
      ],
      ["A:desk"],
    ],
    [
      "a stamp up to a day ahead of this clock is believed",
      [desk("A", at(NOW))],
      [phone("A", at(NOW + CLOCK_SKEW_MS))],
      ["A:phone"],
    ],
    [
      "an unbelievable created_at behind an updated_at of 0 counts as unset",
      [desk("A", at(1))],
      [phone("A", { updated_at: 0, created_at: 1e308 })],
      ["A:desk"],
    ],
    [
      "a local entry pinned by an unbelievable stamp yields to any sound version",
      [desk("A", { updated_at: 1e308, isDeleted: true })],
      [phone("A", at(5))],
      ["A:phone"],
    ],
  ])("%s", (_name, local, incoming, expected) => {
    expect(outline(mergeVaultItems(local, incoming, NOW))).toEqual(expected);
  });

  it("keeps a local entry without an id in its place instead of dropping it", () => {
    const broken = { name: "no id" } as unknown as VaultItem;
    expect(mergeVaultItems([desk("A"), broken, desk("B")], [phone("C", at(1))])).toEqual([
      desk("A"),
      broken,
      desk("B"),
      phone("C", at(1)),
    ]);
  });

  it("replaces whole items, never merging fields, and changes neither input", () => {
    const local = [{ ...desk("A", at(1)), notes: "desk only" }];
    const incoming = [{ ...phone("A", at(2)), extra: { nested: true } }];
    const before = structuredClone({ local, incoming });
    const merged = mergeVaultItems(local, incoming);
    expect(merged[0]).toBe(incoming[0]);
    expect(merged[0]).not.toHaveProperty("notes");
    expect({ local, incoming }).toEqual(before);
    expect(merged).not.toBe(local);
  });
});

describe("itemStamp", () => {
  it.each<[Stamps, number]>([
    [{ updated_at: 5, created_at: 3 }, 5],
    [{ updated_at: 0, created_at: 3 }, 3],
    [{ created_at: 3 }, 3],
    [{ updated_at: 0, created_at: 0 }, 0],
    [{}, 0],
  ])("%j has stamp %d", (stamps, stamp) => {
    expect(itemStamp(desk("A", stamps))).toBe(stamp);
  });
});

describe("isVaultItem", () => {
  it.each<[unknown, boolean]>([
    [{ id: "a" }, true],
    [{ id: "" }, true],
    [{ id: 1 }, false],
    [{}, false],
    [[{ id: "a" }], false],
    [null, false],
    ["a", false],
  ])("%j → %s", (value, expected) => {
    expect(isVaultItem(value)).toBe(expected);
  });
});
