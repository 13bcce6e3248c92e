import { render, screen, waitFor, within } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { AccountForm } from "../../core/accountForm";
import { derivePbkdf2Key } from "../../core/cipher";
import { installFakeHost, type FakeHost } from "../../core/testing/fakeHost";
import { storeVault } from "../../core/testing/storedVault";
import { encryptVault } from "../../core/vault/vaultCipher";
import type { VaultItem } from "../../core/vault/vaultItem";
import { vaultStore, vaultWritesSettled } from "../../core/vault/vaultStore";
import { AccountScreen } from "./AccountScreen";

const PASSWORD = "correct horse";
const ITEM: VaultItem = { id: "a1", created_at: 1, updated_at: 1, type: "password", name: "Mail" };
const PLACEHOLDERS: Record<keyof AccountForm, string> = {
  name: "Full Name",
  email: "Email Address",
  password: "Master Password",
  confirmPassword: "Confirm Password",
};
const MESSAGES = [
  "Full name is required",
  "Invalid email address",
  "Minimum 8 characters required",
  "Passwords do not match",
  "No vault found on this device.",
  "Incorrect Master Password.",
  "Vault data could not be read. Your stored vault was left untouched.",
  "The vault could not be created. Nothing was stored.",
];

let host: FakeHost;
const user = userEvent.setup();

beforeEach(() => {
  host = installFakeHost();
  vi.spyOn(console, "error").mockImplementation(() => {});
  // Height animations to "auto" restore the page's scroll position, which jsdom doesn't implement.
  vi.spyOn(window, "scrollTo").mockImplementation(() => {});
});

afterEach(async () => {
  vaultStore.getState().clearVault();
  await vaultWritesSettled();
  vi.restoreAllMocks();
});

async function show() {
  const onUnlock = vi.fn();
  render(<AccountScreen onUnlock={onUnlock} />);
  const account = screen.getByRole("region", { name: "Account" });
  await waitFor(() => expect(account).not.toHaveAttribute("aria-busy"));
  return onUnlock;
}

const field = (name: keyof AccountForm) => screen.queryByPlaceholderText(PLACEHOLDERS[name]);
const shownMessages = () => MESSAGES.filter((message) => screen.queryByText(message));
// Commands that leave the store as it is.
const READS = ["plugin:store|load", "plugin:store|get", "plugin:store|unreadable_file", "plugin:kdf|argon2"];
const writes = () => host.calls.filter(({ cmd }) => !READS.includes(cmd));
const submitButton = () => screen.getByRole("button", { name: /^(Unlock|Initialize Vault)$/ });

/** Makes every read of this key fail on the way, as an I/O error would. */
function failReadsOf(key: string) {
  const bridge = window.__lockwell!;
  window.__lockwell = {
    ...bridge,
    invoke: (cmd, args) =>
      cmd === "plugin:store|get" && args.key === key ? Promise.reject("I/O error") : bridge.invoke(cmd, args),
  };
}

async function fill(values: Partial<AccountForm>) {
  for (const [name, value] of Object.entries(values) as [keyof AccountForm, string][]) {
    await user.clear(field(name)!);
    if (value) await user.type(field(name)!, value);
  }
}

describe("starting", () => {
  it("offers Create mode with empty fields on an empty store", async () => {
    await show();
    expect(screen.getByRole("tab", { name: "Create Vault" })).toHaveAttribute("aria-selected", "true");
    for (const name of Object.keys(PLACEHOLDERS) as (keyof AccountForm)[])
      expect(field(name)).toHaveValue("");
    expect(submitButton()).toHaveTextContent("Initialize Vault");
    expect(field("name")).toHaveFocus();
  });

  it("offers Unlock mode with the stored e-mail filled in", async () => {
    host.entries.set("user_email", "Ana@Example.org");
    await show();
    expect(screen.getByRole("tab", { name: "Unlock Vault" })).toHaveAttribute("aria-selected", "true");
    expect(field("email")).toHaveValue("Ana@Example.org");
    expect(field("name")).toBeNull();
    expect(field("confirmPassword")).toBeNull();
    expect(submitButton()).toHaveTextContent("Unlock");
    expect(field("password")).toHaveFocus();
  });

  it.each([
    ["an unreadable file", true, true],
    ["a readable file", false, false],
  ])("with %s, warns in Create mode only: %s", async (_, unreadable, warned) => {
    const warning =
      "Your vault file could not be read. It will be kept as a backup when you create a new vault.";
    host.unreadableFile = unreadable;
    await show();
    expect(!!screen.queryByText(warning)).toBe(warned);
    await user.click(screen.getByRole("tab", { name: "Unlock Vault" }));
    expect(screen.queryByText(warning)).toBeNull();
    await user.click(screen.getByRole("tab", { name: "Create Vault" }));
    expect(!!screen.queryByText(warning)).toBe(warned);
  });

  it("shows Unlock mode, marked busy, until the store has answered", async () => {
    const release = host.hold("plugin:store|get");
    render(<AccountScreen onUnlock={vi.fn()} />);
    const account = screen.getByRole("region", { name: "Account" });
    expect(account).toHaveAttribute("aria-busy", "true");
    expect(screen.getByRole("tab", { name: "Unlock Vault" })).toHaveAttribute("aria-selected", "true");
    expect(screen.queryByRole("status")).toBeNull();
    release();
    await waitFor(() => expect(account).not.toHaveAttribute("aria-busy"));
    expect(screen.getByRole("tab", { name: "Create Vault" })).toHaveAttribute("aria-selected", "true");
  });
});

describe("validation", () => {
  it.each<[string, "unlock" | "create", Partial<AccountForm>, string[]]>([
    [
      "an empty creation",
      "create",
      {},
      ["Full name is required", "Invalid email address", "Minimum 8 characters required"],
    ],
    [
      "a 7-character password",
      "create",
      { name: "Ana", email: "ana@example.org", password: "1234567", confirmPassword: "1234567" },
      ["Minimum 8 characters required"],
    ],
    [
      "a confirmation that differs",
      "create",
      { name: "Ana", email: "ana@example.org", password: "12345678", confirmPassword: "12345679" },
      ["Passwords do not match"],
    ],
    [
      "four emoji as a password",
      "create",
      { name: "A", email: "a@b", password: "🔒🔒🔒🔒" },
      ["Minimum 8 characters required", "Passwords do not match"],
    ],
    ["an unlock with 7 characters", "unlock", { password: "1234567" }, ["Minimum 8 characters required"]],
    ["an unlock without e-mail", "unlock", { email: "", password: PASSWORD }, ["Invalid email address"]],
  ])("%s shows exactly its messages and touches no stored key", async (_, mode, values, expected) => {
    if (mode === "unlock") await storeVault(host, PASSWORD, [ITEM]);
    await show();
    await fill(values);
    const readsBefore = host.calls.length;
    await user.click(submitButton());

    expect(shownMessages()).toEqual(expected);
    expect(host.calls.length).toBe(readsBefore);
  });

  it("leaves a malformed e-mail to the browser: nothing runs and no message of ours shows", async () => {
    await show();
    await fill({ email: "ana.example.org", password: "short" });
    const callsBefore = host.calls.length;
    await user.click(submitButton());

    expect(field("email")).toBeInvalid();
    expect(shownMessages()).toEqual([]);
    expect(host.calls.length).toBe(callsBefore);
  });

  it("submits on Enter in a field", async () => {
    await show();
    await user.type(field("password")!, "x{Enter}");
    expect(shownMessages()).toContain("Full name is required");
  });
});

describe("switching modes", () => {
  it("clears every message, keeps what was typed, and opens and closes the Create-only fields", async () => {
    await show();
    await fill({ name: "Ana", password: "short" });
    await user.click(submitButton());
    expect(shownMessages()).not.toEqual([]);

    await user.click(screen.getByRole("tab", { name: "Unlock Vault" }));
    expect(field("password")).toHaveValue("short");
    // The Create-only fields close with their last look.
    await waitFor(() => expect(field("name")).toBeNull());
    expect(field("confirmPassword")).toBeNull();
    expect(shownMessages()).toEqual([]);

    await user.click(screen.getByRole("tab", { name: "Create Vault" }));
    expect(field("name")).toHaveValue("Ana");
    expect(field("confirmPassword")).toHaveValue("");
  });
});

describe("unlocking", () => {
  it("refuses a wrong password, keeps every field, and writes nothing", async () => {
    await storeVault(host, PASSWORD, [ITEM]);
    const onUnlock = await show();
    await fill({ password: "wrong password" });
    await user.click(submitButton());

    expect(await screen.findByRole("alert")).toHaveTextContent("Incorrect Master Password.");
    expect(field("password")).toHaveValue("wrong password");
    expect(field("email")).toHaveValue("ana@example.org");
    expect(writes()).toEqual([]);
    expect(onUnlock).not.toHaveBeenCalled();
  });

  it("after a wrong password, keeps the focus on it with its text selected, so typing again replaces it", async () => {
    await storeVault(host, PASSWORD, [ITEM]);
    const onUnlock = await show();
    await fill({ password: "wrong password" });
    await user.click(submitButton());
    await screen.findByRole("alert");

    const password = field("password") as HTMLInputElement;
    expect(password).toHaveFocus();
    expect([password.selectionStart, password.selectionEnd]).toEqual([0, "wrong password".length]);
    await user.keyboard(`${PASSWORD}{Enter}`);
    await waitFor(() => expect(onUnlock).toHaveBeenCalled());
  });

  it("opens the vault with the right password, whatever e-mail is typed", async () => {
    const { key } = await storeVault(host, PASSWORD, [ITEM]);
    const onUnlock = await show();
    await fill({ email: "someone@else.org", password: PASSWORD });
    await user.click(submitButton());

    await waitFor(() => expect(onUnlock).toHaveBeenCalledTimes(1));
    expect(vaultStore.getState()).toMatchObject({ items: [ITEM], masterKey: key });
  });

  it.each(["vault_salt", "vault_validation"])(
    "without %s answers that there is no vault",
    async (missing) => {
      await storeVault(host, PASSWORD, [ITEM]);
      host.entries.delete(missing);
      await show();
      await fill({ password: PASSWORD });
      await user.click(submitButton());
      expect(await screen.findByRole("alert")).toHaveTextContent("No vault found on this device.");
    },
  );
});

describe("a damaged vault", () => {
  // Each leaves the vault unreadable for a password that the validation value would confirm.
  it.each<[string, (host: FakeHost) => unknown]>([
    ["cipher text that isn't", (h) => h.entries.set("vault_data", "U2FsdGVkX1+broken")],
    [
      "a vault sealed under another key",
      async (h) =>
        h.entries.set("vault_data", await encryptVault([ITEM], await derivePbkdf2Key("other", "x"))),
    ],
    ["plain text that isn't JSON", (h) => h.entries.set("vault_data", "[not json")],
    ["a JSON array of non-items", (h) => h.entries.set("vault_data", "[1,2]")],
    ["a value that isn't a text", (h) => h.entries.set("vault_data", { items: [ITEM] })],
    ["a read that fails", () => failReadsOf("vault_data")],
    ["key parameters of an unknown algorithm", (h) => h.entries.set("vault_kdf", '{"algorithm":"scrypt"}')],
  ])("(%s) is reported, opens nothing and leaves the stored value as it was", async (_, damage) => {
    await storeVault(host, PASSWORD, [ITEM]);
    await damage(host);
    const before = structuredClone(Object.fromEntries(host.entries));
    const onUnlock = await show();
    await fill({ password: PASSWORD });
    await user.click(submitButton());

    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Vault data could not be read. Your stored vault was left untouched.",
    );
    await vaultWritesSettled();
    expect(Object.fromEntries(host.entries)).toEqual(before);
    expect(writes()).toEqual([]);
    expect(host.saved).toBeNull();
    expect(onUnlock).not.toHaveBeenCalled();
    expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: null });
    expect(field("password")).toHaveValue(PASSWORD);
  });
});

describe("creating", () => {
  const NEW_ACCOUNT = {
    name: "Ana",
    email: "ana@example.org",
    password: PASSWORD,
    confirmPassword: PASSWORD,
  };

  it("creates and opens a new vault on a store without one", async () => {
    const onUnlock = await show();
    await fill(NEW_ACCOUNT);
    await user.click(submitButton());

    await waitFor(() => expect(onUnlock).toHaveBeenCalledTimes(1));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(host.saved).toMatchObject({ user_email: "ana@example.org", vault_salt: expect.any(String) });
    expect(vaultStore.getState().masterKey).not.toBeNull();
  });

  it("says so and stores nothing when no key can be made", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    host.failures.set("plugin:kdf|argon2", "argon2: out of memory");
    const onUnlock = await show();
    await fill(NEW_ACCOUNT);
    await user.click(submitButton());

    expect(await screen.findByRole("alert")).toHaveTextContent(
      "The vault could not be created. Nothing was stored.",
    );
    expect(writes()).toEqual([]);
    expect(onUnlock).not.toHaveBeenCalled();
    expect(field("password")).toHaveValue(PASSWORD);
  });

  it.each<[string, (host: FakeHost) => unknown]>([
    ["a stored vault", (h) => storeVault(h, "the old password", [ITEM])],
    ["a salt that can't be read", (h) => h.entries.set("vault_salt", 42)],
  ])("over %s asks first; Cancel leaves the store as it was", async (_, arrange) => {
    await arrange(host);
    // Without an e-mail the screen starts in Create mode, as after a failed read of it.
    host.entries.delete("user_email");
    const before = structuredClone(Object.fromEntries(host.entries));
    const onUnlock = await show();
    await fill(NEW_ACCOUNT);
    await user.click(submitButton());

    const dialog = await screen.findByRole("alertdialog", { name: "Replace Existing Vault?" });
    expect(dialog).toHaveAccessibleDescription(
      "A vault already exists on this device. Creating a new one will permanently delete it.",
    );
    expect(dialog.querySelector("svg")).toHaveClass("lucide-triangle-alert");
    expect(within(dialog).getByRole("button", { name: "Cancel" })).toHaveClass("bg-inputBg");
    expect(within(dialog).getByRole("button", { name: "Replace" })).toHaveClass("bg-danger-fill");

    await user.click(within(dialog).getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(Object.fromEntries(host.entries)).toEqual(before);
    expect(writes()).toEqual([]);
    expect(onUnlock).not.toHaveBeenCalled();
  });

  it("replaces the stored vault only on Replace", async () => {
    const { salt } = await storeVault(host, "the old password", [ITEM]);
    await user.click((await show(), screen.getByRole("tab", { name: "Create Vault" })));
    await fill(NEW_ACCOUNT);
    await user.click(submitButton());
    await user.click(await screen.findByRole("button", { name: "Replace" }));

    await waitFor(() => expect(host.saved?.vault_salt).toBeDefined());
    expect(host.saved!.vault_salt).not.toBe(salt);
    expect(vaultStore.getState().items).toEqual([]);
  });
});

describe("a forgotten master password", () => {
  async function askToWipe() {
    await storeVault(host, PASSWORD, [ITEM]);
    const onUnlock = await show();
    await fill({ password: "half typed" });
    await user.click(screen.getByRole("button", { name: "Forgot Master Password?" }));
    const dialog = await screen.findByRole("alertdialog", { name: "Wipe Vault?" });
    expect(dialog).toHaveAccessibleDescription(
      "WARNING: This will permanently delete your encrypted vault and all saved data. This action cannot be undone. Continue?",
    );
    return { dialog, onUnlock };
  }

  it("Cancel only closes the dialog", async () => {
    const { dialog } = await askToWipe();
    await user.click(within(dialog).getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(writes()).toEqual([]);
    expect(field("password")).toHaveValue("half typed");
  });

  it("Wipe Data empties the store and leaves Create mode with empty fields", async () => {
    const { dialog } = await askToWipe();
    await user.click(within(dialog).getByRole("button", { name: "Wipe Data" }));

    await waitFor(() =>
      expect(screen.getByRole("tab", { name: "Create Vault" })).toHaveAttribute("aria-selected", "true"),
    );
    expect(host.saved).toEqual({});
    for (const name of Object.keys(PLACEHOLDERS) as (keyof AccountForm)[])
      expect(field(name)).toHaveValue("");
    expect(shownMessages()).toEqual([]);
    expect(field("name")).toHaveFocus();
  });
});

it("the fingerprint button does nothing", async () => {
  host.entries.set("user_email", "ana@example.org");
  const onUnlock = await show();
  const calls = host.calls.length;
  await user.click(screen.getByRole("button", { name: "Fingerprint" }));
  expect(host.calls.length).toBe(calls);
  expect(shownMessages()).toEqual([]);
  expect(onUnlock).not.toHaveBeenCalled();
});
