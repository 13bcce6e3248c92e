import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FAKE_CONNECTION_STRING as ADDRESS, installFakeHost, type FakeHost } from "../testing/fakeHost";
import type { VaultItem } from "../vault/vaultItem";
import { vaultStore, vaultWritesSettled } from "../vault/vaultStore";
import { createSyncSession, panelState, type SyncSession } from "./syncSession";

const NO_ADDRESS =
  "Could not get local IP: The Local IP Address wasn't available in the network interfaces list/table";
const SECRET = "hunter2-secret";
const LOCAL: VaultItem = { id: "a", created_at: 100, updated_at: 100, type: "password", password: SECRET };
const TOMBSTONE: VaultItem = { id: "t", created_at: 5, updated_at: 9, type: "card", isDeleted: true };
const PHONE: VaultItem = { id: "p", created_at: 300, updated_at: 300, type: "password", password: SECRET };

let host: FakeHost;
let session: SyncSession;
const leaves: (() => void)[] = [];

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function open() {
  const leave = session.open();
  leaves.push(leave);
  return leave;
}

beforeEach(() => {
  host = installFakeHost();
  vaultStore.getState().setMasterKey("ab".repeat(32));
  vaultStore.getState().setItems([LOCAL, TOMBSTONE]);
  session = createSyncSession();
  for (const level of ["log", "info", "warn", "error"] as const)
    vi.spyOn(console, level).mockImplementation(() => {});
});

afterEach(async () => {
  leaves.splice(0).forEach((leave) => leave());
  vaultStore.getState().clearVault();
  await vaultWritesSettled();
  vi.restoreAllMocks();
});

describe("offering the vault", () => {
  it("asks for the address and seeds the whole vault, tombstones included", async () => {
    session.offer(vaultStore.getState().items);
    open();
    await settle();
    const syncCalls = host.calls.filter(({ cmd }) => !cmd.startsWith("plugin:")).map(({ cmd }) => cmd);
    expect(syncCalls).toEqual(["get_sync_connection_string", "begin_sync_visit", "seed_desktop_vault"]);
    expect(host.seeded).toEqual([[LOCAL, TOMBSTONE]]);
    expect(session.state.getState()).toEqual({
      connection: ADDRESS,
      networkError: false,
      synced: false,
      ready: true,
      question: null,
    });
  });

  it("seeds an empty vault too", async () => {
    open();
    session.offer([]);
    await settle();
    expect(host.seeded).toEqual([[]]);
  });

  it("seeds, and shows the way to the phone, only once posts are merged", async () => {
    const subscriptions: (() => void)[] = [];
    const subscribe = () => subscriptions.forEach((confirm) => confirm());
    const bridge = window.__lockwell!;
    const listen = bridge.listen.bind(bridge);
    bridge.listen = (event, handler) =>
      new Promise((resolve) => subscriptions.push(() => resolve(listen(event, handler))));
    session.offer([LOCAL]);
    open();
    session.offer([LOCAL, TOMBSTONE]);
    await settle();
    expect(host.seeded).toEqual([]);
    expect(panelState(session.state.getState())).toBe("loading");

    subscribe();
    await settle();
    expect(host.seeded).toEqual([[LOCAL, TOMBSTONE]]);
    expect(panelState(session.state.getState())).toBe("waiting");
  });

  it("logs a failed seeding and nothing of the vault, and seeds again on the next change", async () => {
    host.failures.set("seed_desktop_vault", "Call refused: it is nested too deeply");
    open();
    session.offer([LOCAL]);
    await settle();
    expect(console.error).toHaveBeenCalledWith(expect.any(String), "Call refused: it is nested too deeply");
    expect(session.state.getState()).toMatchObject({ networkError: false, ready: true });

    host.failures.delete("seed_desktop_vault");
    session.offer([LOCAL, PHONE]);
    await settle();
    expect(host.seeded).toEqual([[LOCAL, PHONE]]);
  });

  it("shows a network error when the host finds no address, and leaves it as soon as a new request starts", async () => {
    host.failures.set("get_sync_connection_string", NO_ADDRESS);
    open();
    session.offer([]);
    await settle();
    expect(session.state.getState().networkError).toBe(true);
    expect(console.error).toHaveBeenCalledWith(expect.any(String), NO_ADDRESS);
    expect(host.seeded).toEqual([[]]);

    host.failures.delete("get_sync_connection_string");
    const release = host.hold("get_sync_connection_string");
    session.refresh();
    expect(session.state.getState()).toMatchObject({ networkError: false, connection: "" });
    release();
    await settle();
    expect(session.state.getState()).toMatchObject({ networkError: false, connection: ADDRESS });
  });

  it("keeps the old address on screen until the new one arrives, and drops it for a failure", async () => {
    session.offer([]);
    await settle();
    host.answers.set("get_sync_connection_string", () => "http://198.51.100.7:8080");
    const release = host.hold("get_sync_connection_string");
    session.refresh();
    expect(session.state.getState().connection).toBe(ADDRESS);
    release();
    await settle();
    expect(session.state.getState().connection).toBe("http://198.51.100.7:8080");
  });
});

describe("the subscription", () => {
  it("is exactly one while open, and leaving ends it and seeds an empty vault", async () => {
    open();
    await settle();
    expect(host.listenerCount("vault-sync-received")).toBe(1);
    leaves.pop()!();
    await settle();
    expect(host.listenerCount("vault-sync-received")).toBe(0);
    expect(host.seeded.at(-1)).toEqual([]);
  });

  it("ends even when left before the host confirmed it, and merges nothing once withdrawn", async () => {
    leaves.push(() => {});
    session.open()();
    await settle();
    host.emit("vault-sync-received", { items: [PHONE] });
    expect(host.listenerCount("vault-sync-received")).toBe(0);
    expect(vaultStore.getState().items).toEqual([LOCAL, TOMBSTONE]);
  });

  it("still merges a post that comes while the vault is being withdrawn", async () => {
    open();
    await settle();
    const release = host.hold("seed_desktop_vault");
    leaves.pop()!();
    host.emit("vault-sync-received", { items: [PHONE] });
    expect(vaultStore.getState().items).toEqual([LOCAL, TOMBSTONE, PHONE]);
    release();
    await settle();
    expect(host.listenerCount("vault-sync-received")).toBe(0);
  });
});

describe("a posted vault", () => {
  it("is merged into the vault as it is at that moment, one post after another", async () => {
    open();
    await settle();
    host.emit("vault-sync-received", { items: [PHONE], device: "ignored" });
    expect(vaultStore.getState().items).toEqual([LOCAL, TOMBSTONE, PHONE]);
    expect(session.state.getState().synced).toBe(true);

    const newer = { ...LOCAL, updated_at: 200, name: "renamed" };
    host.emit("vault-sync-received", { items: [newer] });
    expect(vaultStore.getState().items).toEqual([newer, TOMBSTONE, PHONE]);
    expect(console.log).toHaveBeenCalledWith("Got data from mobile!");
  });

  it("with an empty item list still stores the vault and counts as synced", async () => {
    open();
    await settle();
    const before = vaultStore.getState().items;
    host.emit("vault-sync-received", { items: [] });
    expect(vaultStore.getState().items).not.toBe(before);
    expect(vaultStore.getState().items).toEqual(before);
    expect(session.state.getState().synced).toBe(true);
  });

  it.each([
    ["no items member", { vault: [PHONE] }],
    ["items that are not an array", { items: { 0: PHONE } }],
    ["items that are null", { items: null }],
    ["a bare array", [PHONE]],
    ["null", null],
    ["a text", "items"],
  ])("with %s is ignored", async (_name, payload) => {
    open();
    await settle();
    host.emit("vault-sync-received", payload);
    expect(vaultStore.getState().items).toEqual([LOCAL, TOMBSTONE]);
    expect(session.state.getState().synced).toBe(false);
  });

  it("skips entries that are not items and logs only how many", async () => {
    open();
    await settle();
    host.emit("vault-sync-received", { items: [PHONE, null, { password: SECRET }, "x"] });
    expect(vaultStore.getState().items).toEqual([LOCAL, TOMBSTONE, PHONE]);
    expect(console.warn).toHaveBeenCalledWith("Skipped 3 synced entries that are not vault items");
  });

  it("is not merged while the vault is locked", async () => {
    open();
    await settle();
    vaultStore.getState().clearVault();
    host.emit("vault-sync-received", { items: [PHONE] });
    expect(vaultStore.getState().items).toEqual([]);
    expect(session.state.getState().synced).toBe(false);
  });

  it("never reaches the console, nor does any item", async () => {
    open();
    session.offer(vaultStore.getState().items);
    await settle();
    host.emit("vault-sync-received", { items: [PHONE, { password: SECRET }] });
    await settle();
    const logged = (["log", "info", "warn", "error"] as const).flatMap((level) =>
      vi.mocked(console[level]).mock.calls.flat(),
    );
    expect(logged.length).toBeGreaterThan(0);
    for (const value of logged) expect(JSON.stringify(value) ?? "").not.toContain(SECRET);
  });
});

describe("panelState", () => {
  it.each([
    [{ networkError: true, synced: true, connection: ADDRESS, ready: true, question: null }, "network-error"],
    [{ networkError: false, synced: true, connection: ADDRESS, ready: true, question: null }, "synced"],
    [{ networkError: false, synced: true, connection: "", ready: true, question: null }, "synced"],
    [{ networkError: false, synced: false, connection: ADDRESS, ready: true, question: null }, "waiting"],
    [{ networkError: false, synced: false, connection: ADDRESS, ready: false, question: null }, "loading"],
    [{ networkError: false, synced: false, connection: "", ready: true, question: null }, "loading"],
  ])("%j shows %s", (state, shown) => {
    expect(panelState(state)).toBe(shown);
  });
});
