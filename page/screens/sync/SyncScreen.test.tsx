import { act, cleanup, render, screen, within } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  FAKE_CONNECTION_STRING as ADDRESS,
  installFakeHost,
  type FakeHost,
} from "../../core/testing/fakeHost";
import type { VaultItem } from "../../core/vault/vaultItem";
import { vaultStore, vaultWritesSettled } from "../../core/vault/vaultStore";
import { QUESTION_TIMEOUT_MS } from "../../core/sync/syncSession";
import { SyncScreen } from "./SyncScreen";

const LOCAL: VaultItem = { id: "a", created_at: 1, updated_at: 1, type: "password", name: "Mail" };
const PHONE: VaultItem = { id: "p", created_at: 2, updated_at: 2, type: "password", name: "Bank" };

let host: FakeHost;

const panel = () => screen.getByRole("region", { name: "Device Sync" });

beforeEach(() => {
  host = installFakeHost();
  vaultStore.getState().setMasterKey("ab".repeat(32));
  vaultStore.getState().setItems([LOCAL]);
  for (const level of ["log", "info", "warn", "error"] as const)
    vi.spyOn(console, level).mockImplementation(() => {});
});

afterEach(async () => {
  // Leaving the screen still talks to the host; let that finish before the console is restored.
  cleanup();
  await new Promise((resolve) => setTimeout(resolve, 0));
  vaultStore.getState().clearVault();
  await vaultWritesSettled();
  vi.restoreAllMocks();
});

describe("the sync screen", () => {
  it("opens loading, then shows the QR code and the address with the steps beside them", async () => {
    const release = host.hold("get_sync_connection_string");
    render(<SyncScreen />);
    expect(screen.getByRole("status", { name: "Loading" })).toBeInTheDocument();
    release();

    expect(await screen.findByText(ADDRESS)).toBeInTheDocument();
    const qr = screen.getByRole("img", { name: /QR code/ });
    expect(qr).toHaveAttribute("width", "200");
    expect(qr).toHaveAttribute("height", "200");
    expect(screen.getByText("Waiting for mobile connection...")).toBeInTheDocument();
    expect(screen.queryByRole("status", { name: "Loading" })).toBeNull();
    for (const title of ["1. Same Network", "2. Open Lockwell Mobile", "3. Secure Transfer"])
      expect(within(panel()).getByRole("heading", { name: title })).toBeInTheDocument();
    expect(
      screen.getByText('Go to Settings > Sync Devices on your mobile app and tap "Scan QR Code".'),
    ).toBeInTheDocument();
    expect(host.seeded).toEqual([[LOCAL]]);
  });

  it("shows the network error, and leaves it on Refresh IP before the answer comes", async () => {
    const user = userEvent.setup();
    host.failures.set("get_sync_connection_string", "Could not get local IP: no route");
    render(<SyncScreen />);
    expect(await screen.findByText("Network Error")).toBeInTheDocument();
    expect(
      screen.getByText("Could not detect your local IP address. Are you connected to Wi-Fi?"),
    ).toBeInTheDocument();

    host.failures.delete("get_sync_connection_string");
    const release = host.hold("get_sync_connection_string");
    await user.click(screen.getByRole("button", { name: "Refresh IP" }));
    expect(screen.queryByText("Network Error")).toBeNull();
    expect(screen.getByRole("status", { name: "Loading" })).toBeInTheDocument();
    release();
    expect(await screen.findByText(ADDRESS)).toBeInTheDocument();
  });

  it("shows Vault Synced! after a post and offers the merged vault again", async () => {
    render(<SyncScreen />);
    await screen.findByText(ADDRESS);
    await act(async () => host.emit("vault-sync-received", { items: [PHONE] }));

    expect(await screen.findByText("Vault Synced!")).toBeInTheDocument();
    expect(screen.getByText("Your desktop and mobile vaults are now identical.")).toBeInTheDocument();
    expect(screen.queryByRole("img", { name: /QR code/ })).toBeNull();
    await vi.waitFor(() => expect(host.seeded.at(-1)).toEqual([LOCAL, PHONE]));
    expect(host.calls.filter(({ cmd }) => cmd === "get_sync_connection_string")).toHaveLength(2);
  });

  it("shows the network error in place of Vault Synced! when a later request fails", async () => {
    const user = userEvent.setup();
    render(<SyncScreen />);
    await screen.findByText(ADDRESS);
    await act(async () => host.emit("vault-sync-received", { items: [] }));
    await screen.findByText("Vault Synced!");
    host.failures.set("get_sync_connection_string", "Could not get local IP: no route");
    await user.click(screen.getByRole("button", { name: "Refresh IP" }));
    expect(await screen.findByText("Network Error")).toBeInTheDocument();
    expect(screen.queryByText("Vault Synced!")).toBeNull();
  });

  it("withdraws the vault when left, and starts afresh when shown again", async () => {
    const { unmount } = render(<SyncScreen />);
    await screen.findByText(ADDRESS);
    await act(async () => host.emit("vault-sync-received", { items: [PHONE] }));
    await screen.findByText("Vault Synced!");
    unmount();
    await vi.waitFor(() => expect(host.seeded.at(-1)).toEqual([]));
    expect(host.listenerCount("vault-sync-received")).toBe(0);

    render(<SyncScreen />);
    expect(screen.getByRole("status", { name: "Loading" })).toBeInTheDocument();
    expect(await screen.findByText(ADDRESS)).toBeInTheDocument();
    expect(screen.queryByText("Vault Synced!")).toBeNull();
    expect(host.listenerCount("vault-sync-received")).toBe(1);
  });

  describe("a device that waits for the user's answer", () => {
    const LAN = { request: 7, address: "192.168.1.23", loopback: false };
    const answers = () =>
      host.calls.filter(({ cmd }) => cmd === "answer_sync_request").map(({ args }) => args);

    async function asked(request = LAN) {
      render(<SyncScreen />);
      await screen.findByText(ADDRESS);
      await act(async () => host.emit("sync-approval-requested", request));
      return screen.findByRole("alertdialog", { name: "Allow Sync?" });
    }

    it.each([
      [LAN, "A device at 192.168.1.23 wants to exchange vaults with this computer."],
      [
        { request: 8, address: "127.0.0.1", loopback: true },
        "A device at this computer wants to exchange vaults with this computer.",
      ],
    ])("asks about %j with Deny as the default, and says so in the panel", async (request, text) => {
      const dialog = await asked(request);
      expect(within(dialog).getByText(text)).toBeInTheDocument();
      expect(within(dialog).getByRole("button", { name: "Deny" })).toHaveFocus();
      expect(screen.getByText("Waiting for your answer...")).toBeInTheDocument();
    });

    it.each([
      [
        "Allow",
        async (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByText("Allow")),
        true,
      ],
      [
        "Deny",
        async (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByText("Deny")),
        false,
      ],
      ["Escape", async (user: ReturnType<typeof userEvent.setup>) => user.keyboard("{Escape}"), false],
    ])("answers %s to the host and closes the question", async (_, choose, allow) => {
      const user = userEvent.setup();
      await asked();
      await choose(user);
      await vi.waitFor(() => expect(answers()).toEqual([{ request: 7, allow }]));
      await vi.waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
      expect(screen.getByText("Waiting for mobile connection...")).toBeInTheDocument();
    });

    it("lets the question go when the host stops waiting for it", async () => {
      vi.useFakeTimers({ shouldAdvanceTime: true });
      try {
        await asked();
        await act(async () => {
          vi.advanceTimersByTime(QUESTION_TIMEOUT_MS);
        });
        await vi.waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
        expect(answers()).toEqual([]);
      } finally {
        vi.useRealTimers();
      }
    });

    it("begins the visit before it seeds, and ends it after withdrawing the vault when left", async () => {
      const { unmount } = render(<SyncScreen />);
      await screen.findByText(ADDRESS);
      unmount();
      await vi.waitFor(() => expect(host.listenerCount("sync-approval-requested")).toBe(0));
      const order = host.calls
        .filter(({ cmd }) => ["begin_sync_visit", "seed_desktop_vault", "end_sync_visit"].includes(cmd))
        .map(({ cmd, args }) => (cmd === "seed_desktop_vault" ? `seed ${JSON.stringify(args.vault)}` : cmd));
      expect(order).toEqual([
        "begin_sync_visit",
        `seed ${JSON.stringify([LOCAL])}`,
        "seed []",
        "end_sync_visit",
      ]);
    });
  });
});
