import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { saveStore } from "../secureStore";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { openStored, storeVault } from "../testing/storedVault";
import { changeMasterPassword } from "./masterPasswordChange";
import { createVault, unlockVault, wipeVault } from "./vaultAccount";
import { decryptVault } from "./vaultCipher";
import type { VaultItem } from "./vaultItem";
import { NEW_VAULT_KDF, type StoredKdf } from "./vaultKdf";
import { vaultStore, vaultWritesSettled } from "./vaultStore";

const PASSWORD = "correct horse";
const NEW_PASSWORD = "battery staple";
const ITEM: VaultItem = { id: "a1", created_at: 1, updated_at: 1, type: "password", name: "Mail", pin: 7 };

let host: FakeHost;
const commands = () => host.calls.map(({ cmd, args }) => (args.key ? `${cmd} ${String(args.key)}` : cmd));
const count = (cmd: string) => host.calls.filter((call) => call.cmd === cmd).length;
const savedItems = async (password: string) => (await openStored(host.saved, password))?.items;

/** A saved vault of this kind, holding ITEM. */
async function savedVault(kdf: StoredKdf) {
  const stored = await storeVault(host, PASSWORD, [ITEM], "ana@example.org", kdf);
  await saveStore();
  return {
    ...stored,
    file: structuredClone(host.saved),
    memory: structuredClone(Object.fromEntries(host.entries)),
  };
}

async function unlocked() {
  const stored = await savedVault(NEW_VAULT_KDF);
  await unlockVault(PASSWORD);
  await vaultWritesSettled();
  return { ...stored, file: structuredClone(host.saved) };
}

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
      "plugin:kdf|argon2",
      "plugin:store|load",
      "plugin:store|set user_email",
      "plugin:store|set vault_kdf",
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
    expect(JSON.parse(saved.vault_kdf!)).toEqual(NEW_VAULT_KDF);
    const { key, items } = (await openStored(saved, PASSWORD))!;
    expect(items).toEqual([]);
    expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: key });
  });

  it("stores nothing and opens nothing when it can't encrypt", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(crypto, "getRandomValues").mockImplementation(() => {
      throw new Error("no entropy");
    });
    await expect(createVault("ana@example.org", PASSWORD)).resolves.toBe(false);
    expect(commands()).toEqual(["plugin:kdf|argon2"]);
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

// The master key's moves: a vault of the earlier kind upgraded on unlock, and a change of password.
// Both set the four keyed values and save once, so the file holds one vault whole, never a mix.

describe("unlocking a vault of the earlier kind", () => {
  it("moves it to a new salt and an Argon2id key in one save, and opens it under that key", async () => {
    const { salt } = await savedVault(null);
    const saves = count("plugin:store|save");
    await expect(unlockVault(PASSWORD)).resolves.toBe("unlocked");
    await vaultWritesSettled();

    expect(count("plugin:store|save")).toBe(saves + 1);
    expect(
      host.calls.filter((call) => call.args.key === "vault_data" && call.cmd.endsWith("set")),
    ).toHaveLength(1);
    const saved = host.saved!;
    expect(JSON.parse(String(saved.vault_kdf))).toEqual(NEW_VAULT_KDF);
    expect(saved.vault_salt).not.toBe(salt);
    const opened = await openStored(saved, PASSWORD);
    expect(opened).toEqual({ key: expect.any(String), items: [ITEM] });
    expect(vaultStore.getState()).toMatchObject({ items: [ITEM], masterKey: opened!.key });
    expect(saved.user_email).toBe("ana@example.org");
  });

  it("opens a vault of the new kind without moving it", async () => {
    const { key, file } = await savedVault(NEW_VAULT_KDF);
    await expect(unlockVault(PASSWORD)).resolves.toBe("unlocked");
    await vaultWritesSettled();
    expect(host.saved!.vault_salt).toBe(file!.vault_salt);
    expect(vaultStore.getState().masterKey).toBe(key);
  });
});

describe("a damaged vault_kdf", () => {
  it.each([
    ["not JSON", "argon2id"],
    ["an unknown algorithm", JSON.stringify({ ...NEW_VAULT_KDF, algorithm: "pbkdf2" })],
    ["an unknown version", JSON.stringify({ ...NEW_VAULT_KDF, version: 20 })],
    ["memory the host refuses", JSON.stringify({ ...NEW_VAULT_KDF, memory: 4096 })],
    ["iterations that aren't whole", JSON.stringify({ ...NEW_VAULT_KDF, iterations: 1.5 })],
    ["a value that isn't a text", { ...NEW_VAULT_KDF }],
  ])("(%s) opens nothing, derives nothing and touches nothing", async (_, damaged) => {
    await savedVault(NEW_VAULT_KDF);
    host.entries.set("vault_kdf", damaged);
    const before = structuredClone(Object.fromEntries(host.entries));
    const calls = host.calls.length;
    vi.spyOn(console, "error").mockImplementation(() => {});

    await expect(unlockVault(PASSWORD)).resolves.toBe("unreadable");
    await vaultWritesSettled();
    expect(host.calls.slice(calls).map((call) => call.cmd)).not.toContain("plugin:kdf|argon2");
    expect(host.calls.slice(calls).every((call) => call.cmd === "plugin:store|get")).toBe(true);
    expect(Object.fromEntries(host.entries)).toEqual(before);
    expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: null });
  });
});

describe("changeMasterPassword", () => {
  it("stores the vault under the new password in one save and keeps it open", async () => {
    const { key } = await unlocked();
    const saves = count("plugin:store|save");
    await expect(changeMasterPassword(PASSWORD, NEW_PASSWORD)).resolves.toBe("changed");
    await vaultWritesSettled();

    expect(count("plugin:store|save")).toBe(saves + 1);
    const opened = await openStored(host.saved, NEW_PASSWORD);
    expect(opened?.items).toEqual([ITEM]);
    expect(opened?.key).not.toBe(key);
    await expect(openStored(host.saved, PASSWORD)).resolves.toBeNull();
    expect(vaultStore.getState()).toMatchObject({ items: [ITEM], masterKey: opened!.key });
    expect(host.saved!.user_email).toBe("ana@example.org");
  });

  it("refuses a wrong current password and writes nothing", async () => {
    const { key, file } = await unlocked();
    const calls = host.calls.length;
    await expect(changeMasterPassword("wrong horse", NEW_PASSWORD)).resolves.toBe("wrong-password");
    await vaultWritesSettled();
    expect(host.calls.slice(calls).filter((call) => /set|save/.test(call.cmd))).toEqual([]);
    expect(host.saved).toEqual(file);
    expect(vaultStore.getState().masterKey).toBe(key);
  });
});

describe.each([
  {
    name: "the upgrade on unlock",
    arrange: () => savedVault(null),
    rekey: () => unlockVault(PASSWORD),
    outcome: "unlocked",
  },
  {
    name: "a change of password",
    arrange: unlocked,
    rekey: () => changeMasterPassword(PASSWORD, NEW_PASSWORD),
    outcome: "failed",
  },
])("$name, when a step fails", ({ arrange, rekey, outcome }) => {
  it.each([
    ["the key derivation", "plugin:kdf|argon2"],
    ["the set of vault_kdf", "plugin:store|set vault_kdf"],
    ["the set of vault_validation", "plugin:store|set vault_validation"],
    ["the set of vault_data", "plugin:store|set vault_data"],
    ["the save", "plugin:store|save"],
  ])(
    "(%s) leaves the old vault whole, open under the old key, and later changes consistent",
    async (_, failing) => {
      vi.spyOn(console, "error").mockImplementation(() => {});
      const { key, file, memory } = await arrange();
      // The upgrade derives once with PBKDF2 first; only the new key's derivation may fail.
      host.failures.set(failing, "refused");

      await expect(rekey()).resolves.toBe(outcome);
      await vaultWritesSettled();
      host.failures.clear();
      expect(vaultStore.getState()).toMatchObject({ items: [ITEM], masterKey: key });
      // The host's memory holds the old vault too, so a later save can't mix the two. (The opened
      // vault may have been written back meanwhile, sealed afresh under the same key.)
      for (const values of [host.saved, Object.fromEntries(host.entries)]) {
        await expect(openStored(values, PASSWORD)).resolves.toEqual({ key, items: [ITEM] });
        expect(values!.vault_salt).toBe(file!.vault_salt);
        expect(values!.vault_kdf || undefined).toBe(memory.vault_kdf);
      }

      vaultStore.getState().addItem({ type: "password", name: "Later" });
      await vaultWritesSettled();
      expect((await savedItems(PASSWORD))?.map((item) => item.name)).toEqual(["Later", "Mail"]);
    },
  );
});

describe("a change of password meeting other work", () => {
  /** Resolves once the page has sent a call of `cmd` after the first `seen` calls. */
  const sent = (cmd: string, seen: number) =>
    vi.waitFor(() => expect(host.calls.slice(seen).map((call) => call.cmd)).toContain(cmd));

  it.each([
    ["an item changed during the re-key", () => {}],
    ["a lock during the re-key", () => vaultStore.getState().clearVault()],
  ])("%s: the change lands in the file under the new key", async (_, then) => {
    await unlocked();
    const seen = host.calls.length;
    const release = host.hold("plugin:store|save");
    const changing = changeMasterPassword(PASSWORD, NEW_PASSWORD);
    await sent("plugin:store|save", seen);
    vaultStore.getState().addItem({ type: "password", name: "During" });
    then();
    release();

    await expect(changing).resolves.toBe("changed");
    await vaultWritesSettled();
    expect((await savedItems(NEW_PASSWORD))?.map((item) => item.name)).toEqual(["During", "Mail"]);
    await expect(unlockVault(NEW_PASSWORD)).resolves.toBe("unlocked");
    expect(vaultStore.getState().items.map((item) => item.name)).toEqual(["During", "Mail"]);
  });

  it("a lock before the re-key's turn keeps the vault under the old password", async () => {
    await unlocked();
    const seen = host.calls.length;
    const release = host.hold("plugin:store|save");
    vaultStore.getState().addItem({ type: "password", name: "Before" });
    await sent("plugin:store|save", seen);
    const changing = changeMasterPassword(PASSWORD, NEW_PASSWORD);
    // The current password is checked; the re-key then waits for the write the host holds.
    await sent("plugin:kdf|argon2", seen);
    await new Promise((resolve) => setTimeout(resolve, 10));
    vaultStore.getState().clearVault();
    release();

    await expect(changing).resolves.toBe("failed");
    await vaultWritesSettled();
    expect((await savedItems(PASSWORD))?.map((item) => item.name)).toEqual(["Before", "Mail"]);
  });
});
