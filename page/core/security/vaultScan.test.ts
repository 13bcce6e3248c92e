import { describe, expect, it, vi } from "vitest";
import type { VaultItem } from "../vault/vaultItem";
import { scannedItems, scanVault, type BreachLookup } from "./vaultScan";

function login(id: string, password: string | undefined, extra: Partial<VaultItem> = {}): VaultItem {
  return { id, type: "password", name: `Login ${id}`, password, created_at: 1, updated_at: 1, ...extra };
}

/** Answers from a table of password → count (null: the lookup failed), recording each call. */
function fakeLookup(answers: Record<string, number | null>) {
  const asked: string[] = [];
  const lookup: BreachLookup = async (password) => {
    asked.push(password);
    const answer = answers[password];
    return answer === undefined ? 0 : answer;
  };
  return { lookup, asked };
}

describe("scannedItems", () => {
  it("keeps the logins the user has not deleted, in vault order", () => {
    const items: VaultItem[] = [
      login("a", "x"),
      { id: "c", type: "card", created_at: 1, updated_at: 1 },
      login("b", "y", { isDeleted: true }),
      login("d", "z", { isDeleted: false }),
    ];
    expect(scannedItems(items).map((item) => item.id)).toEqual(["a", "d"]);
  });
});

describe("scanVault", () => {
  it("asks one lookup at a time, in order, once per login even for a shared password", async () => {
    let running = 0;
    const asked: string[] = [];
    const lookup: BreachLookup = async (password) => {
      running += 1;
      expect(running).toBe(1);
      asked.push(password);
      await new Promise((resolve) => setTimeout(resolve, 1));
      running -= 1;
      return 0;
    };
    await scanVault([login("a", "one"), login("b", "two"), login("c", "one")], lookup, () => {});
    expect(asked).toEqual(["one", "two", "one"]);
  });

  it("reports the rounded percent after each item, empty passwords included, halves up", async () => {
    const progress: number[] = [];
    const items = Array.from({ length: 8 }, (_, index) => login(String(index), index % 3 ? "pw" : ""));
    await scanVault(items, fakeLookup({}).lookup, (percent) => progress.push(percent));
    expect(progress).toEqual([13, 25, 38, 50, 63, 75, 88, 100]);
  });

  it("lists exposed logins in order and counts failed lookups apart from safe ones", async () => {
    const { lookup, asked } = fakeLookup({ leaked: 3, popular: 2_500_000, offline: null });
    const result = await scanVault(
      [
        login("a", "leaked"),
        login("b", ""),
        login("c", undefined),
        login("d", "safe"),
        login("e", "offline"),
        login("f", "popular", { isDeleted: true }),
      ],
      lookup,
      () => {},
    );
    expect(asked).toEqual(["leaked", "safe", "offline", "popular"]);
    expect(result).toEqual({
      total: 6,
      exposed: 2,
      failed: 1,
      withPassword: 4,
      entries: [
        { id: "a", name: "Login a", count: 3 },
        { id: "f", name: "Login f", count: 2_500_000 },
      ],
    });
  });

  it("stops without a result once aborted", async () => {
    const controller = new AbortController();
    const lookup = vi.fn<BreachLookup>(async () => {
      controller.abort();
      return 1;
    });
    const result = await scanVault([login("a", "x"), login("b", "y")], lookup, () => {}, controller.signal);
    expect(result).toBeNull();
    expect(lookup).toHaveBeenCalledOnce();
  });
});
