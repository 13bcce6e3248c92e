import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { decryptText, deriveMasterKey } from "../cipher";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { CHECK_STRING, createVault, unlockVault, wipeVault } from "./vaultAccount";
import { decryptVault } from "./vaultCipher";
import type { VaultItem } from "./vaultItem";
import { vaultStore, vaultWritesSettled } from "./vaultStore";
import { storeVault } from "../testing/storedVault";

const PASSWORD = "correct horse";
const ITEM: VaultItem = { id: "a1", created_at: 1, updated_at: 1, type: "password", name: "Mail", pin: 7 };

let host: FakeHost;
const commands = () => host.calls.map(({ cmd, args }) => (args.key ? `${cmd} ${String(args.key)}` : cmd));

beforeEach(() => {
  host = installFakeHost();
});

afterEach(async () => {
  vaultStore.getState().clearVault();
  await vaultWritesSettled();
  vi.restoreAllMocks();
});

describe("createVault", () => {
  it("stores the four keys in order, saves, and opens an empty vault", async () => {
    await expect(createVault("Ana@Example.org", PASSWORD)).resolves.toBe(true);
    await vaultWritesSettled();

    expect(commands()).toEqual([
      "plugin:store|load",
      "plugin:store|set user_email",
      "plugin:store|set vault_salt",
      "plugin:store|set vault_validation",
      "plugin:store|set vault_data",
      "plugin:store|save",
      // Opening writes the vault once more.
      "plugin:store|set vault_data",
      "plugin:store|save",
    ]);
    const saved = host.saved as Record<string, string>;
    expect(saved.user_email).toBe("Ana@Example.org");
    expect(saved.vault_salt).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    const key = await deriveMasterKey(PASSWORD, saved.vault_salt!);
    await expect(decryptText(saved.vault_validation!, key)).resolves.toBe(CHECK_STRING);
    await expect(decryptVault(saved.vault_data!, key)).resolves.toEqual([]);
    expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: key });
  });

  it("stores nothing and opens nothing when it can't encrypt", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(crypto, "getRandomValues").mockImplementation(() => {
      throw new Error("no entropy");
    });
    await expect(createVault("ana@example.org", PASSWORD)).resolves.toBe(false);
    expect(host.calls).toEqual([]);
    expect(vaultStore.getState().masterKey).toBeNull();
  });
});

describe("unlockVault", () => {
  it("opens an empty vault when no vault data is stored, and writes it encrypted", async () => {
    const { key } = await storeVault(host, PASSWORD, null);
    await expect(unlockVault(PASSWORD)).resolves.toBe("unlocked");
    await vaultWritesSettled();
    expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: key });
    await expect(decryptVault(host.saved!.vault_data as string, key)).resolves.toEqual([]);
  });

  it("reads a vault stored in plain and keeps it encrypted from then on", async () => {
    const { key } = await storeVault(host, PASSWORD, null);
    host.entries.set("vault_data", JSON.stringify([ITEM]));
    await expect(unlockVault(PASSWORD)).resolves.toBe("unlocked");
    await vaultWritesSettled();
    expect(vaultStore.getState().items).toEqual([ITEM]);
    expect(host.saved!.vault_data).not.toMatch(/^\[/);
    await expect(decryptVault(host.saved!.vault_data as string, key)).resolves.toEqual([ITEM]);
  });
});

describe("lock and wipe while the vault is being written", () => {
  type WriterState = "idle" | "running" | "running + queued";
  const WRITER_STATES: WriterState[] = ["idle", "running", "running + queued"];
  const names = () => vaultStore.getState().items.map((item) => item.name);
  const count = (cmd: string) => host.calls.filter((call) => call.cmd === cmd).length;

  /** Opens a stored vault and changes it until the writer is in the given state. */
  async function changeWhileWriting(writer: WriterState) {
    const { key } = await storeVault(host, PASSWORD, [ITEM]);
    await unlockVault(PASSWORD);
    await vaultWritesSettled();
    const saves = count("plugin:store|save");
    const release = writer === "idle" ? () => {} : host.hold("plugin:store|save");
    vaultStore.getState().addItem({ type: "password", name: "Running" });
    // The write is running once its own save has been sent, and the host holds it there.
    await vi.waitFor(() => expect(count("plugin:store|save")).toBe(saves + 1));
    if (writer === "running + queued") vaultStore.getState().addItem({ type: "password", name: "Queued" });
    return { key, release, changed: names() };
  }

  it.each(WRITER_STATES)("a lock with the writer %s keeps every change", async (writer) => {
    const { key, release, changed } = await changeWhileWriting(writer);
    vaultStore.getState().clearVault();
    // Unlocking at once must read the vault that the unfinished writes store, not an older one.
    const unlocked = unlockVault(PASSWORD);
    await new Promise((resolve) => setTimeout(resolve, 50));
    release();

    await expect(unlocked).resolves.toBe("unlocked");
    expect(names()).toEqual(changed);
    await vaultWritesSettled();
    expect((await decryptVault(host.saved!.vault_data as string, key))!.map((item) => item.name)).toEqual(
      changed,
    );
  });

  it.each(WRITER_STATES)(
    "a wipe with the writer %s writes nothing more and empties the store",
    async (writer) => {
      const { release } = await changeWhileWriting(writer);
      const sets = count("plugin:store|set");

      const wiped = wipeVault();
      await new Promise((resolve) => setTimeout(resolve, 10));
      // The running write finishes before the store is cleared, so it can't put the vault back.
      if (writer !== "idle") expect(count("plugin:store|clear")).toBe(0);
      release();
      await wiped;
      await vaultWritesSettled();

      expect(count("plugin:store|set")).toBe(sets);
      expect(host.calls.slice(-2).map((call) => call.cmd)).toEqual([
        "plugin:store|clear",
        "plugin:store|save",
      ]);
      expect(host.saved).toEqual({});
      expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: null });
    },
  );
});
