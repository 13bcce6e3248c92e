import { describe, expect, it } from "vitest";
import type { VaultItem } from "../vault/vaultItem";
import { searchLogins } from "./loginSearch";

function login(id: string, fields: Partial<VaultItem> = {}): VaultItem {
  return { id, type: "password", created_at: 1, updated_at: 1, ...fields };
}

const VAULT: VaultItem[] = [
  login("bank", {
    name: "my bank",
    email: "ana@example.org",
    url: "https://findme.example",
    notes: "findme",
  }),
  login("mail", { name: "Work Email", email: "ANA@WORK.EXAMPLE", password: "findme" }),
  login("istanbul", { name: "İstanbul Kart" }),
  login("nameless", { email: "nobody@example.org" }),
  login("odd", { name: 42 as unknown as string, email: { at: "x" } as unknown as string }),
  login("gone", { name: "my bank (old)", isDeleted: true }),
  login("card", { name: "my bank card", type: "card" }),
];

describe("searchLogins", () => {
  it.each([
    { search: "", ids: ["bank", "mail", "istanbul", "nameless", "odd"] },
    { search: "BANK", ids: ["bank"] },
    { search: "ana@", ids: ["bank", "mail"] },
    { search: "work.example", ids: ["mail"] },
    { search: "findme", ids: [] },
    { search: "bank ", ids: [] },
    { search: " bank", ids: ["bank"] },
    { search: "my  bank", ids: [] },
    { search: "nobody", ids: ["nameless"] },
    // The default mapping turns "İ" into "i" plus a combining dot, whatever the locale.
    { search: "i̇stanbul", ids: ["istanbul"] },
    { search: "istanbul", ids: [] },
    { search: "42", ids: ["odd"] },
  ])("$search finds $ids", ({ search, ids }) => {
    expect(searchLogins(VAULT, search).map((item) => item.id)).toEqual(ids);
  });

  it("keeps the vault's order and never lists deleted logins or cards", () => {
    const vault = [
      login("b", { name: "b" }),
      login("x", { name: "x", isDeleted: true }),
      login("a", { name: "a" }),
    ];
    expect(searchLogins(vault, "").map((item) => item.id)).toEqual(["b", "a"]);
  });

  it("gives what a fresh search gives while the text grows, shrinks and changes", () => {
    const typed = [
      ...["", "a", "an", "ana", "ana@w", "ana@", "an", "anx", "an", "m", "my", "my b", "k"],
      ...["", "wor", "o", "wor", "work e", "work", "ork", ""],
    ];
    for (const search of typed) {
      const fresh = searchLogins([...VAULT], search).map((item) => item.id);
      expect(
        searchLogins(VAULT, search).map((item) => item.id),
        search,
      ).toEqual(fresh);
    }
  });

  it("hands back the same list while a keystroke keeps every login", () => {
    const vault = [login("a", { name: "Service 1" }), login("b", { name: "Service 2" })];
    const all = searchLogins(vault, "s");
    expect(searchLogins(vault, "se")).toBe(all);
    expect(searchLogins(vault, "service ").map((item) => item.id)).toEqual(["a", "b"]);
    expect(searchLogins(vault, "service 2").map((item) => item.id)).toEqual(["b"]);
    expect(searchLogins(vault, "servic")).toBe(all);
  });

  it("reads a new item list afresh", () => {
    const before = [login("a", { name: "alpha" }), login("b", { name: "beta" })];
    expect(searchLogins(before, "a").map((item) => item.id)).toEqual(["a", "b"]);
    const after = [login("c", { name: "gamma" }), ...before];
    expect(searchLogins(after, "al").map((item) => item.id)).toEqual(["a"]);
    expect(searchLogins(after, "a").map((item) => item.id)).toEqual(["c", "a", "b"]);
  });
});
