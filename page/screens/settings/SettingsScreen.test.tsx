import { render, screen, waitFor, within } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { reloadPage } from "../../core/pageReload";
import { installFakeHost, type FakeHost } from "../../core/testing/fakeHost";
import { closeTestVault, openStored, openTestVault } from "../../core/testing/storedVault";
import { vaultStore, vaultWritesSettled } from "../../core/vault/vaultStore";
import { SettingsScreen } from "./SettingsScreen";

vi.mock("../../core/pageReload", () => ({ reloadPage: vi.fn() }));

const ITEM = { id: "a1", created_at: 1, updated_at: 1, type: "password", name: "Mail" };

let host: FakeHost;
const user = userEvent.setup();

beforeEach(async () => {
  host = installFakeHost();
  localStorage.clear();
  await openTestVault(host, "correct horse", [ITEM]);
});

afterEach(async () => {
  await closeTestVault();
  vi.clearAllMocks();
});

function Path() {
  return <output aria-label="path">{useLocation().pathname}</output>;
}

function show() {
  return render(
    <MemoryRouter initialEntries={["/settings"]}>
      <Routes>
        <Route path="/settings" element={<SettingsScreen />} />
        <Route path="*" element={null} />
      </Routes>
      <Path />
    </MemoryRouter>,
  );
}

describe.each([
  {
    label: "Auto-Lock Vault",
    key: "autoLockTime",
    choices: [
      ["1 Minute", "1"],
      ["5 Minutes", "5"],
      ["15 Minutes", "15"],
      ["Never", "never"],
    ],
    shownByDefault: "5 Minutes",
  },
  {
    label: "Clear Clipboard",
    key: "clipboardClearTime",
    choices: [
      ["10 seconds", "10"],
      ["30 seconds", "30"],
      ["1 minute", "60"],
      ["Never", "never"],
    ],
    shownByDefault: "30 seconds",
  },
])("the $label drop-down", ({ label, key, choices, shownByDefault }) => {
  const select = () => screen.getByRole<HTMLSelectElement>("combobox", { name: label });
  const shownChoice = () => select().selectedOptions[0]?.textContent;

  it("offers its choices in order", () => {
    show();
    expect([...select().options].map((option) => [option.textContent, option.value])).toEqual(choices);
  });

  it.each<[string | null, string | undefined]>([
    [null, shownByDefault],
    ["", shownByDefault],
    ...choices.map(([shown, stored]) => [stored!, shown] as [string, string]),
  ])("with %j stored shows %s", (stored, shown) => {
    if (stored !== null) localStorage.setItem(key, stored);
    show();
    expect(shownChoice()).toBe(shown);
  });

  it("stores a choice at once, and the next opening shows it", async () => {
    const { unmount } = show();
    await user.selectOptions(select(), "Never");
    expect(localStorage.getItem(key)).toBe("never");
    unmount();
    show();
    expect(shownChoice()).toBe("Never");
  });
});

describe("the Lock When Screen Locks switch", () => {
  const toggle = () => screen.getByRole("switch", { name: "Lock When Screen Locks" });

  it("is on by default; each change is stored at once and kept for the next opening", async () => {
    const { unmount } = show();
    expect(toggle()).toHaveAttribute("aria-checked", "true");
    await user.click(toggle());
    expect(localStorage.getItem("lockWhenScreenLocks")).toBe("false");
    unmount();
    show();
    expect(toggle()).toHaveAttribute("aria-checked", "false");
    await user.click(toggle());
    expect(localStorage.getItem("lockWhenScreenLocks")).toBe("true");
  });
});

describe("rows", () => {
  it("Leave a Review shows Thank You! until OK closes it", async () => {
    show();
    await user.click(screen.getByRole("button", { name: "Leave a Review" }));
    const dialog = screen.getByRole("alertdialog", { name: "Thank You!" });
    expect(dialog).toHaveAccessibleDescription("We appreciate your support.");
    await user.click(screen.getByRole("button", { name: "OK" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
  });

  it.each([
    ["Security Architecture", "/settings/security-tips"],
    ["Developer Team", "/settings/about"],
  ])("%s opens %s", async (row, path) => {
    show();
    await user.click(screen.getByRole("button", { name: row }));
    expect(screen.getByRole("status", { name: "path" })).toHaveTextContent(path);
  });

  it("shows the version line", () => {
    show();
    expect(screen.getByText("Lockwell v1.0.0 (Desktop)")).toBeInTheDocument();
  });
});

describe("changing the master password", () => {
  const PASSWORD = "correct horse";
  const NEW_PASSWORD = "battery staple";
  const form = () => screen.getByRole("dialog", { name: "Change Master Password" });

  async function change(current: string, password: string, confirmPassword = password) {
    show();
    await user.click(screen.getByRole("button", { name: "Master Password" }));
    const fields = {
      "Current Password": current,
      "New Password": password,
      "Confirm New Password": confirmPassword,
    };
    for (const [placeholder, value] of Object.entries(fields))
      if (value) await user.type(within(form()).getByPlaceholderText(placeholder), value);
    await user.click(within(form()).getByRole("button", { name: "Change" }));
  }

  /** The saved file opens with exactly this password, with the item and the e-mail unchanged. */
  async function expectSavedUnder(password: string, other: string) {
    await vaultWritesSettled();
    expect((await openStored(host.saved, password))?.items).toEqual([ITEM]);
    await expect(openStored(host.saved, other)).resolves.toBeNull();
    expect(host.saved!.user_email).toBe("ana@example.org");
  }

  it("stores the vault under the new password, keeps it open and says so", async () => {
    localStorage.setItem("autoLockTime", "15");
    await change(PASSWORD, NEW_PASSWORD);
    expect(await screen.findByRole("alertdialog", { name: "Password Changed" })).toHaveAccessibleDescription(
      "Master password changed.",
    );
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await expectSavedUnder(NEW_PASSWORD, PASSWORD);
    expect(vaultStore.getState().items).toEqual([ITEM]);
    expect(vaultStore.getState().masterKey).toBe((await openStored(host.saved, NEW_PASSWORD))!.key);
    expect(localStorage.getItem("autoLockTime")).toBe("15");
  });

  it.each([
    ["a wrong current password", "wrong horse", NEW_PASSWORD, NEW_PASSWORD, "Incorrect Master Password."],
    ["a short new password", PASSWORD, "short", "short", "Minimum 8 characters required"],
    ["a confirmation that differs", PASSWORD, NEW_PASSWORD, "battery stapler", "Passwords do not match"],
  ])(
    "refuses %s, changes nothing and keeps the form",
    async (_, current, password, confirmPassword, message) => {
      await change(current, password, confirmPassword);
      expect(await within(form()).findByText(message)).toBeInTheDocument();
      await expectSavedUnder(PASSWORD, NEW_PASSWORD);
    },
  );

  it("says so in one line when the save fails, and the old password still works", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    host.failures.set("plugin:store|save", "No space left on device");
    await change(PASSWORD, NEW_PASSWORD);
    expect(await within(form()).findByRole("alert")).toHaveTextContent(
      "The new password could not be saved; your current password still works.",
    );
    host.failures.clear();
    await expectSavedUnder(PASSWORD, NEW_PASSWORD);
  });

  it("Cancel closes the form and forgets what was typed", async () => {
    show();
    await user.click(screen.getByRole("button", { name: "Master Password" }));
    await user.type(within(form()).getByPlaceholderText("Current Password"), PASSWORD);
    await user.click(within(form()).getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await user.click(screen.getByRole("button", { name: "Master Password" }));
    expect(within(form()).getByPlaceholderText("Current Password")).toHaveValue("");
  });
});

describe("wiping", () => {
  async function askWipe() {
    localStorage.setItem("autoLockTime", "15");
    show();
    await user.click(screen.getByRole("button", { name: /Wipe All Data/ }));
    expect(screen.getByRole("alertdialog", { name: "Wipe All Data?" })).toHaveAccessibleDescription(
      "This will permanently delete your encrypted vault from this device. You will lose everything.",
    );
  }

  it("Cancel changes nothing", async () => {
    await askWipe();
    const stored = Object.fromEntries(host.entries);
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(Object.fromEntries(host.entries)).toEqual(stored);
    expect(vaultStore.getState().items).toEqual([ITEM]);
    expect(reloadPage).not.toHaveBeenCalled();
  });

  it("Wipe Data empties the store and the vault, then reloads, keeping the auto-lock choice", async () => {
    await askWipe();
    let savedAtReload: unknown;
    vi.mocked(reloadPage).mockImplementation(() => (savedAtReload = host.saved));
    await user.click(screen.getByRole("button", { name: "Wipe Data" }));
    await waitFor(() => expect(reloadPage).toHaveBeenCalledOnce());
    expect(savedAtReload).toEqual({});
    expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: null });
    expect(localStorage.getItem("autoLockTime")).toBe("15");
  });
});
