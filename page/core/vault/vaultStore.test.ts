import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createStore } from "zustand/vanilla";
import { decryptText } from "../cipher";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { decryptVault } from "./vaultCipher";
import type { VaultItem } from "./vaultItem";
import { createVaultStore, type VaultState } from "./vaultStore";
import type { UnsavedState } from "./vaultWriter";
import { LOGIN_KEY_ORDER } from "../testing/itemKeys";

const KEY = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
const T0 = Date.UTC(2026, 0, 1);

const LOGIN = {
  type: "password",
  name: "Mail",
  email: "me@example.com",
  password: "hunter2-correct",
  url: "https://mail.example.com",
  notes: "",
  icon: "other",
  color: "#8E8E93",
};

const CARD: VaultItem = {
  id: "card-1",
  created_at: T0 - 5000,
  updated_at: T0 - 5000,
  type: "card",
  name: "VISA ending in 1111",
  cardHolder: "ADA LOVELACE",
  cardNumber: "4111111111111111",
  expiry: "12/30",
  cvv: "123",
  cardType: "visa",
  notes: "",
  color: "#007AFF",
  icon: "card",
};

const FROM_PHONE: VaultItem = {
  id: "phone-1",
  created_at: T0 - 9000,
  updated_at: T0 - 9000,
  type: "password",
  name: "Bank",
  password: "pw",
  favorite: true,
  tags: ["money"],
};

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(T0);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("VaultStore operations", () => {
  const fakeWriter = () => ({
    write: vi.fn(),
    cancel: vi.fn(),
    idle: vi.fn(),
    forget: vi.fn(),
    rekey: vi.fn(),
    unsaved: createStore<UnsavedState>()(() => ({ failure: null })),
  });

  function unlocked(items: VaultItem[] = [CARD, FROM_PHONE]) {
    const writer = fakeWriter();
    const store = createVaultStore(writer);
    store.getState().setMasterKey(KEY);
    store.getState().setItems(items);
    writer.write.mockClear();
    return { store, writer, state: () => store.getState() };
  }

  it("starts locked and empty", () => {
    const state = createVaultStore(fakeWriter()).getState();
    expect(state.items).toEqual([]);
    expect(state.masterKey).toBeNull();
  });

  it("addItem puts a new item first, with an id and equal stamps before the given fields", () => {
    const { state, writer } = unlocked();
    state().addItem(LOGIN);

    const [added, ...rest] = state().items;
    expect(rest).toEqual([CARD, FROM_PHONE]);
    expect(Object.keys(added!)).toEqual(LOGIN_KEY_ORDER);
    expect(added!.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(added).toMatchObject({ ...LOGIN, created_at: T0, updated_at: T0 });
    expect(writer.write).toHaveBeenCalledWith(state().items, KEY);
  });

  it("importItems puts the items first in one write, each with a new id, keeping a given updated_at", () => {
    const { state, writer } = unlocked();
    const { type, name, password } = LOGIN;
    // The card carries an id and stamps of its own, which must not survive.
    state().importItems([
      { ...LOGIN, updated_at: T0 - 86_400_000 },
      { type, name: `${name} 2`, password },
      CARD,
    ]);

    const [first, second, third, ...rest] = state().items;
    expect(rest).toEqual([CARD, FROM_PHONE]);
    expect(first).toEqual({ id: first!.id, created_at: T0, ...LOGIN, updated_at: T0 - 86_400_000 });
    expect(Object.keys(first!)).toEqual(LOGIN_KEY_ORDER);
    expect(second).toEqual({
      id: second!.id,
      created_at: T0,
      updated_at: T0,
      type,
      name: "Mail 2",
      password,
    });
    expect(third).toEqual({ ...CARD, id: third!.id, created_at: T0 });
    const ids = state().items.map((item) => item.id);
    expect(new Set(ids).size).toBe(ids.length);
    expect(writer.write).toHaveBeenCalledTimes(1);
    expect(writer.write).toHaveBeenCalledWith(state().items, KEY);
  });

  it("updateItem merges over the item, keeps key places and appends new keys", () => {
    const { state } = unlocked();
    vi.setSystemTime(T0 + 60_000);
    // What the card editor sends: every field but the colour and the icon.
    state().updateItem("card-1", {
      type: "card",
      name: "VISA ending in 1111",
      cardHolder: "ADA KING",
      cardNumber: "4111111111111111",
      expiry: "12/30",
      cvv: "123",
      cardType: "visa",
      notes: "",
      nickname: "work",
    });

    const updated = state().items[0]!;
    expect(updated).toEqual({ ...CARD, cardHolder: "ADA KING", updated_at: T0 + 60_000, nickname: "work" });
    expect(Object.keys(updated)).toEqual([...Object.keys(CARD), "nickname"]);
    expect(state().items[1]).toBe(FROM_PHONE);
  });

  it("keeps fields this program never writes through updates", () => {
    const { state } = unlocked();
    state().updateItem("phone-1", { name: "My Bank" });
    expect(state().items[1]).toEqual({ ...FROM_PHONE, name: "My Bank", updated_at: T0 });
  });

  it("deleteItem marks the item and keeps it; a deleted item can still be updated", () => {
    const { state } = unlocked();
    vi.setSystemTime(T0 + 1000);
    state().deleteItem("card-1");
    expect(state().items[0]).toEqual({ ...CARD, isDeleted: true, updated_at: T0 + 1000 });
    expect(Object.keys(state().items[0]!).at(-1)).toBe("isDeleted");

    vi.setSystemTime(T0 + 2000);
    state().updateItem("card-1", { notes: "old card" });
    expect(state().items[0]).toMatchObject({ isDeleted: true, notes: "old card", updated_at: T0 + 2000 });
    expect(state().items).toHaveLength(2);
  });

  it.each<[string, (s: VaultState) => void]>([
    ["updateItem", (s) => s.updateItem("no-such-id", { name: "x" })],
    ["deleteItem", (s) => s.deleteItem("no-such-id")],
  ])("%s of an unknown id changes no item but replaces the array and writes", (_, operation) => {
    const { state, writer } = unlocked();
    const before = state().items;
    operation(state());
    expect(state().items).not.toBe(before);
    expect(state().items).toEqual(before);
    expect(writer.write).toHaveBeenCalledWith(state().items, KEY);
  });

  it.each<[string, (s: VaultState) => void, boolean]>([
    ["setMasterKey", (s) => s.setMasterKey(KEY), false],
    ["setItems", (s) => s.setItems([CARD]), true],
    ["addItem", (s) => s.addItem(LOGIN), true],
    ["importItems", (s) => s.importItems([LOGIN, LOGIN, CARD]), true],
    ["updateItem", (s) => s.updateItem("card-1", {}), true],
    ["deleteItem", (s) => s.deleteItem("card-1"), true],
    ["clearVault", (s) => s.clearVault(), false],
    ["discardVault", (s) => s.discardVault(), false],
  ])("%s notifies observers at once", (_, operation, writes) => {
    const { store, writer } = unlocked();
    const observer = vi.fn();
    store.subscribe(observer);
    operation(store.getState());
    expect(observer).toHaveBeenCalledTimes(1);
    expect(writer.write).toHaveBeenCalledTimes(writes ? 1 : 0);
  });

  it.each<[string, (s: VaultState) => void, boolean]>([
    ["clearVault", (s) => s.clearVault(), false],
    ["discardVault", (s) => s.discardVault(), true],
  ])(
    "%s empties the vault, drops the key and has the writes' JSON wiped; only a wipe cancels the queued write",
    (_, operation, cancels) => {
      const { state, writer } = unlocked();
      operation(state());
      expect(state().items).toEqual([]);
      expect(state().masterKey).toBeNull();
      expect(writer.cancel).toHaveBeenCalledTimes(cancels ? 1 : 0);
      expect(writer.forget).toHaveBeenCalledTimes(1);

      state().addItem(LOGIN);
      expect(writer.write).toHaveBeenLastCalledWith(state().items, null);
    },
  );
});

describe("VaultStore persistence", () => {
  let host: FakeHost;
  let store: (typeof import("./vaultStore"))["vaultStore"];
  let unsavedChanges: (typeof import("./vaultStore"))["unsavedChanges"];
  const state = () => store.getState();

  beforeEach(async () => {
    vi.resetModules();
    host = installFakeHost();
    ({ vaultStore: store, unsavedChanges } = await import("./vaultStore"));
  });

  const savedVault = async () => decryptVault(host.saved!.vault_data as string, KEY);
  const sets = () => host.calls.filter((call) => call.cmd === "plugin:store|set");
  const idle = () => vi.waitFor(() => expect(host.calls.at(-1)?.cmd).toBe("plugin:store|save"));

  it("two quick changes leave the store file holding both", async () => {
    state().setMasterKey(KEY);
    state().setItems([CARD]);
    state().addItem(LOGIN);
    state().deleteItem("card-1");

    await vi.waitFor(async () => {
      expect(await savedVault()).toEqual(state().items);
    });
    expect(state().items).toHaveLength(2);
    expect(state().items[1]!.isDeleted).toBe(true);
    expect(host.maxInFlight).toBe(1);
  });

  it("writes only the newest vault after a running write, never two at once", async () => {
    state().setMasterKey(KEY);
    const release = host.hold("plugin:store|save");
    state().setItems([]);
    await vi.waitFor(() => expect(host.calls.at(-1)?.cmd).toBe("plugin:store|save"));

    state().addItem({ ...LOGIN, name: "One" });
    state().addItem({ ...LOGIN, name: "Two" });
    state().addItem({ ...LOGIN, name: "Three" });
    release();
    await vi.waitFor(() => expect(sets()).toHaveLength(2));
    await idle();

    expect(host.maxInFlight).toBe(1);
    const written = await decryptVault(sets()[1]!.args.value as string, KEY);
    expect(written!.map((item) => item.name)).toEqual(["Three", "Two", "One"]);
    expect(await savedVault()).toEqual(state().items);
  });

  it("seals a vault that was stored in plain on the first write", async () => {
    host.entries.set("vault_data", JSON.stringify([FROM_PHONE]));
    const items = await decryptVault(host.entries.get("vault_data") as string, KEY);
    state().setMasterKey(KEY);
    state().setItems(items!);
    await idle();

    expect(host.saved!.vault_data).not.toMatch(/^\[/);
    await expect(decryptText(host.saved!.vault_data as string, KEY)).resolves.toBe(
      JSON.stringify([FROM_PHONE]),
    );
  });

  it.each([
    ["plugin:store|set", "Failed to save secure item (vault_data):"],
    ["plugin:store|save", "Failed to write vault to disk:"],
  ])("keeps the change in memory, reports why and logs no secret when %s fails", async (cmd, message) => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    host.failures.set(cmd, "disk full");
    state().setMasterKey(KEY);
    state().addItem(LOGIN);
    await vi.waitFor(() => expect(unsavedChanges.getState().failure).toBe("disk full"));

    expect(state().items[0]).toMatchObject(LOGIN);
    expect(error.mock.calls).toEqual([[message, "disk full"]]);
    const logged = JSON.stringify(error.mock.calls);
    for (const secret of [LOGIN.password, LOGIN.email, KEY]) expect(logged).not.toContain(secret);
  });
});
