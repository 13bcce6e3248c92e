import { act, render, screen, waitFor, within } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "../core/testing/fakeHost";
import { storeVault } from "../core/testing/storedVault";
import type { VaultItem } from "../core/vault/vaultItem";
import { vaultStore, vaultWritesSettled } from "../core/vault/vaultStore";
import { AppRoot } from "./AppRoot";

const PASSWORD = "correct horse";
const ITEM: VaultItem = { id: "a1", created_at: 1, updated_at: 1, type: "password", name: "Mail" };
const ENTRIES = ["Vault", "Digital Wallet", "Generator", "Breach Radar", "Device Sync", "Settings"];

let host: FakeHost;

beforeEach(async () => {
  host = installFakeHost();
  await storeVault(host, PASSWORD, [ITEM]);
  localStorage.clear();
});

afterEach(async () => {
  vi.useRealTimers();
  vaultStore.getState().clearVault();
  await vaultWritesSettled();
  vi.restoreAllMocks();
});

/** Starts the page at `path` and unlocks it through the account screen. */
async function startUnlocked(path = "/") {
  window.history.replaceState(null, "", path);
  const user = userEvent.setup();
  render(<AppRoot />);
  await unlock(user);
  return user;
}

async function unlock(user: ReturnType<typeof userEvent.setup>) {
  await user.type(await screen.findByPlaceholderText("Master Password"), `${PASSWORD}{Enter}`);
  await screen.findByRole("navigation", { name: "Main" });
}

const content = () => screen.getByRole("main");

describe("the locked layout", () => {
  it("shows the title bar with its buttons above the account screen, and no sidebar", async () => {
    render(<AppRoot />);
    expect(await screen.findByRole("button", { name: "Unlock" })).toBeInTheDocument();
    for (const name of ["Minimize", "Maximize", "Close"])
      expect(screen.getByRole("button", { name })).toBeVisible();
    expect(screen.queryByRole("navigation")).toBeNull();
  });
});

describe("routes", () => {
  it("leads the first unlock from / to /vault, replacing the history entry", async () => {
    const entries = window.history.length;
    await startUnlocked("/");
    expect(await within(content()).findByRole("region", { name: "Vault" })).toBeInTheDocument();
    expect(window.location.pathname).toBe("/vault");
    expect(window.history.length).toBe(entries);
  });

  it.each([
    ["/wallet", "Digital Wallet"],
    ["/GENERATOR", "Generator"],
    ["/Radar", "Breach Radar"],
    ["/settings", "Settings"],
    ["/add-password", "Add Password"],
    ["/view-password/a1", "View Password"],
    ["/Edit-Password/a1", "Edit Password"],
    ["/add-card", "Add Card"],
    ["/view-card/c9", "View Card"],
    ["/edit-card/c9", "Edit Card"],
    ["/settings/security-tips", "Security Tips"],
    ["/Settings/About", "About"],
    ["/sync", "Device Sync"],
  ])("%s shows %s", async (path, name) => {
    await startUnlocked(path);
    // Each screen comes from its own chunk, which the page fetches long before an unlock.
    expect(await within(content()).findByRole("region", { name })).toBeInTheDocument();
    expect(window.location.pathname).toBe(path);
  });

  it.each(["/nowhere", "/vault/extra", "/view-password"])(
    "%s shows the frame with an empty content area",
    async (path) => {
      await startUnlocked(path);
      expect(screen.getByRole("button", { name: "Close" })).toBeInTheDocument();
      expect(screen.getByRole("navigation", { name: "Main" })).toBeInTheDocument();
      expect(content()).toHaveTextContent("");
      expect(within(content()).queryByRole("region")).toBeNull();
    },
  );
});

describe("the sidebar", () => {
  it("lists its entries in order, Settings at the bottom", async () => {
    await startUnlocked("/vault");
    expect(screen.getAllByRole("link").map((link) => link.textContent)).toEqual(ENTRIES);
    // The Lock entry is a button, just above Settings.
    const settings = screen.getByRole("link", { name: "Settings" });
    expect(screen.getByRole("button", { name: "Lock" }).nextElementSibling).toBe(settings);
  });

  it.each<[string, string | null]>([
    ["/vault", "Vault"],
    ["/WALLET", "Digital Wallet"],
    ["/radar", "Breach Radar"],
    ["/sync", "Device Sync"],
    ["/settings", "Settings"],
    ["/settings/security-tips", "Settings"],
    ["/settings/about", "Settings"],
    ["/view-password/a1", null],
    ["/add-card", null],
    ["/generator", null],
  ])("on %s highlights %s", async (path, active) => {
    await startUnlocked(path);
    const current = screen
      .getAllByRole("link")
      .filter((link) => link.getAttribute("aria-current") === "page");
    expect(current.map((link) => link.textContent)).toEqual(active ? [active] : []);
    for (const link of current) expect(link).toHaveClass("bg-primary");
  });

  it("shows Generator the same whether its path is current or not", async () => {
    const user = await startUnlocked("/vault");
    const look = () => screen.getByRole("link", { name: "Generator" }).className;
    const elsewhere = look();
    await user.click(screen.getByRole("link", { name: "Generator" }));
    expect(window.location.pathname).toBe("/generator");
    expect(look()).toBe(elsewhere);
  });
});

describe("the title bar", () => {
  it.each([
    ["Minimize", "plugin:window|minimize"],
    ["Maximize", "plugin:window|toggle_maximize"],
    ["Close", "plugin:window|close"],
  ])("%s calls %s on the main window", async (name, cmd) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const user = userEvent.setup();
    render(<AppRoot />);
    await user.click(await screen.findByRole("button", { name }));
    await waitFor(() => expect(host.calls.at(-1)).toEqual({ cmd, args: { label: "main" } }));
  });

  it("closes the main window when the host asks, as its Close button does", async () => {
    render(<AppRoot />);
    await screen.findByRole("button", { name: "Unlock" });
    host.emit("window-close-requested", null);
    await waitFor(() =>
      expect(host.calls.at(-1)).toEqual({ cmd: "plugin:window|close", args: { label: "main" } }),
    );
  });

  it("marks the bar and its spacer as drag regions, and none of its buttons", async () => {
    render(<AppRoot />);
    const close = await screen.findByRole("button", { name: "Close" });
    const bar = close.parentElement!;
    const regions = [...document.querySelectorAll("[data-drag-region]")];
    expect(regions).toEqual([bar, bar.firstElementChild]);
    expect(bar.firstElementChild).toBeEmptyDOMElement();
  });
});

describe("auto-lock", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"], shouldAdvanceTime: true });
  });

  // Fake time also runs on with real time, so the checks keep a margin of a second or two.
  const locked = () => screen.queryByRole("navigation") === null;
  const advance = (ms: number) =>
    act(() => {
      vi.advanceTimersByTime(ms);
    });

  it("locks after the chosen minute without input, keeps the path and the store, and unlocks back to it", async () => {
    localStorage.setItem("autoLockTime", "1");
    const user = await startUnlocked("/vault");
    await user.click(screen.getByRole("link", { name: "Digital Wallet" }));

    await advance(59_000);
    window.dispatchEvent(new MouseEvent("mousemove"));
    await advance(59_000);
    expect(locked()).toBe(false);

    const callsBefore = host.calls.length;
    await advance(1_000);
    expect(locked()).toBe(true);
    expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: null });
    expect(window.location.pathname).toBe("/wallet");
    // The e-mail arrives once the store has answered, after the field is there.
    await waitFor(() => expect(screen.getByPlaceholderText("Email Address")).toHaveValue("ana@example.org"));
    // The account screen reads the store again; nothing is written to it.
    const readOnly = ["plugin:store|get", "plugin:store|unreadable_file", "clear_secret_clipboard"];
    expect(host.calls.slice(callsBefore).filter(({ cmd }) => !readOnly.includes(cmd))).toEqual([]);

    await unlock(user);
    expect(within(content()).getByRole("region", { name: "Digital Wallet" })).toBeInTheDocument();
    expect(vaultStore.getState().items).toEqual([ITEM]);
  });

  it("stops offering the vault to the network when it locks on the sync screen", async () => {
    localStorage.setItem("autoLockTime", "1");
    await startUnlocked("/sync");
    await waitFor(() => expect(host.seeded).toEqual([[ITEM]]));
    await advance(60_000);
    expect(locked()).toBe(true);
    await waitFor(() => expect(host.seeded.at(-1)).toEqual([]));
  });

  it("locks after five minutes without a preference, and never with never", async () => {
    await startUnlocked("/vault");
    await advance(5 * 60_000 - 2_000);
    expect(locked()).toBe(false);
    localStorage.setItem("autoLockTime", "never");
    window.dispatchEvent(new KeyboardEvent("keydown"));
    await advance(60 * 60_000);
    expect(locked()).toBe(false);

    localStorage.setItem("autoLockTime", "15");
    window.dispatchEvent(new KeyboardEvent("keydown"));
    await advance(15 * 60_000);
    await waitFor(() => expect(locked()).toBe(true));
  });
});

describe("locking by hand and with the screen", () => {
  const locked = () => screen.queryByRole("navigation") === null;
  const clears = () => host.calls.filter(({ cmd }) => cmd === "clear_secret_clipboard").length;

  it.each<[string, (user: ReturnType<typeof userEvent.setup>) => unknown]>([
    ["the Lock entry", (user) => user.click(screen.getByRole("button", { name: "Lock" }))],
    ["Ctrl+L", (user) => user.keyboard("{Control>}l{/Control}")],
    [
      "a lock request from the host",
      async () => {
        // The frame listens from its first frame after the unlock.
        await waitFor(() => expect(host.listenerCount("lock-requested")).toBe(1));
        act(() => host.emit("lock-requested", { reason: "screensaver" }));
      },
    ],
  ])("%s locks as the timer does: the change being written and the path are kept", async (_, lockNow) => {
    const user = await startUnlocked("/wallet");
    const release = host.hold("plugin:store|save");
    act(() => vaultStore.getState().addItem({ type: "password", name: "Unsaved" }));
    await lockNow(user);

    await waitFor(() => expect(locked()).toBe(true));
    expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: null });
    expect(clears()).toBe(1);
    expect(host.listenerCount("lock-requested")).toBe(0);
    release();
    await unlock(user);
    expect(window.location.pathname).toBe("/wallet");
    expect(vaultStore.getState().items.map((item) => item.name)).toEqual(["Unsaved", "Mail"]);
  });

  it("leaves the vault open at a lock request when the user turned that off", async () => {
    localStorage.setItem("lockWhenScreenLocks", "false");
    await startUnlocked("/vault");
    await waitFor(() => expect(host.listenerCount("lock-requested")).toBe(1));
    act(() => host.emit("lock-requested", { reason: "sleep" }));
    expect(locked()).toBe(false);
    expect(clears()).toBe(0);
  });
});
