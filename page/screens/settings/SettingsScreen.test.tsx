import { render, screen, waitFor } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { reloadPage } from "../../core/pageReload";
import { installFakeHost, type FakeHost } from "../../core/testing/fakeHost";
import { storeVault } from "../../core/testing/storedVault";
import { vaultStore, vaultWritesSettled } from "../../core/vault/vaultStore";
import { SettingsScreen } from "./SettingsScreen";

vi.mock("../../core/pageReload", () => ({ reloadPage: vi.fn() }));

const ITEM = { id: "a1", created_at: 1, updated_at: 1, type: "password", name: "Mail" };

let host: FakeHost;
const user = userEvent.setup();

beforeEach(async () => {
  host = installFakeHost();
  localStorage.clear();
  const { key } = await storeVault(host, "correct horse", [ITEM]);
  vaultStore.getState().setMasterKey(key);
  vaultStore.getState().setItems([ITEM]);
  await vaultWritesSettled();
});

afterEach(async () => {
  vaultStore.getState().clearVault();
  await vaultWritesSettled();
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

const select = () => screen.getByRole<HTMLSelectElement>("combobox", { name: "Auto-Lock Vault" });
const shownChoice = () => select().selectedOptions[0]?.textContent;

describe("auto-lock choice", () => {
  it("offers the four choices in order", () => {
    show();
    expect([...select().options].map((option) => [option.textContent, option.value])).toEqual([
      ["1 Minute", "1"],
      ["5 Minutes", "5"],
      ["15 Minutes", "15"],
      ["Never", "never"],
    ]);
  });

  it.each<[string | null, string]>([
    [null, "5 Minutes"],
    ["", "5 Minutes"],
    ["1", "1 Minute"],
    ["15", "15 Minutes"],
    ["never", "Never"],
  ])("with %j stored shows %s", (stored, shown) => {
    if (stored !== null) localStorage.setItem("autoLockTime", stored);
    show();
    expect(shownChoice()).toBe(shown);
  });

  it("stores a choice at once, and the next opening shows it", async () => {
    const { unmount } = show();
    await user.selectOptions(select(), "Never");
    expect(localStorage.getItem("autoLockTime")).toBe("never");
    unmount();
    show();
    expect(shownChoice()).toBe("Never");
  });
});

describe("rows", () => {
  it.each([
    ["Master Password", "Coming Soon", "Password changing will be available in the next update."],
    ["Leave a Review", "Thank You!", "We appreciate your support."],
  ])("%s shows %s until OK closes it", async (row, title, message) => {
    show();
    await user.click(screen.getByRole("button", { name: row }));
    const dialog = screen.getByRole("alertdialog", { name: title });
    expect(dialog).toHaveAccessibleDescription(message);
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
