import { render, screen, waitFor, within } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { breachCount } from "../../core/security/breachCount";
import { installFakeHost } from "../../core/testing/fakeHost";
import type { VaultItem } from "../../core/vault/vaultItem";
import { vaultStore, vaultWritesSettled } from "../../core/vault/vaultStore";
import { RadarScreen } from "./RadarScreen";

vi.mock("../../core/security/breachCount", () => ({ breachCount: vi.fn() }));

const lookup = vi.mocked(breachCount);
const user = userEvent.setup();

function login(id: string, password: string, extra: Partial<VaultItem> = {}): VaultItem {
  return { id, type: "password", name: `Login ${id}`, password, created_at: 1, updated_at: 1, ...extra };
}

/** Answers from a table of password → count; null stands for a lookup that failed. */
function answer(counts: Record<string, number | null>) {
  lookup.mockImplementation(async (password) => {
    const count = counts[password];
    return count === undefined ? 0 : count;
  });
}

beforeEach(() => {
  installFakeHost();
  vaultStore.getState().setMasterKey("0".repeat(64));
});

afterEach(async () => {
  vaultStore.getState().clearVault();
  await vaultWritesSettled();
  vi.clearAllMocks();
});

function Path() {
  return <output aria-label="path">{useLocation().pathname}</output>;
}

function show(items: VaultItem[]) {
  vaultStore.getState().setItems(items);
  render(
    <MemoryRouter initialEntries={["/radar"]}>
      <Routes>
        <Route path="/radar" element={<RadarScreen />} />
        <Route path="*" element={null} />
      </Routes>
      <Path />
    </MemoryRouter>,
  );
}

const scanButton = () => screen.getByRole("button", { name: /^(Scan Vault|Scanning\.\.\.)$/ });
const health = () => screen.getByText("Health").previousSibling?.textContent;
const arcColour = () => screen.queryByTestId("health-arc")?.style.stroke ?? null;

async function scan() {
  await user.click(scanButton());
  await waitFor(() => expect(scanButton()).toHaveTextContent("Scan Vault"));
}

describe("before a scan", () => {
  it("disables the button and shows an empty ring without password items", () => {
    show([{ id: "c", type: "card", created_at: 1, updated_at: 1 }]);
    expect(scanButton()).toBeDisabled();
    expect(health()).toBe("--");
    expect(arcColour()).toBeNull();
  });
});

describe("scanning", () => {
  it("looks passwords up one after another in vault order, with progress and a disabled button", async () => {
    const pending: ((count: number) => void)[] = [];
    lookup.mockImplementation(() => new Promise((resolve) => pending.push(resolve)));
    show([login("a", "one"), login("b", ""), login("c", "two"), login("d", "three")]);
    await user.click(scanButton());

    const progress = () => screen.getByRole("progressbar", { name: "Scan progress" });
    // "b" has no password: it sends nothing, and counts as done.
    for (const [password, percent] of [
      ["one", "0"],
      ["two", "50"],
      ["three", "75"],
    ] as const) {
      await waitFor(() => expect(pending).toHaveLength(1));
      expect(lookup).toHaveBeenLastCalledWith(password);
      expect(progress()).toHaveAttribute("aria-valuenow", percent);
      expect(scanButton()).toHaveTextContent("Scanning...");
      expect(scanButton()).toBeDisabled();
      expect(health()).toBe("--");
      pending.shift()!(0);
    }
    await waitFor(() => expect(scanButton()).toHaveTextContent("Scan Vault"));
    expect(lookup).toHaveBeenCalledTimes(3);
    expect(screen.queryByRole("progressbar")).toBeNull();
  });

  it("hides the previous results and empties the ring while a new scan runs", async () => {
    answer({ leaked: 5 });
    show([login("a", "leaked")]);
    await scan();
    expect(screen.getByRole("group", { name: "Compromised Accounts" })).toBeInTheDocument();

    lookup.mockImplementation(() => new Promise(() => {}));
    await user.click(scanButton());
    expect(screen.queryByRole("group")).toBeNull();
    expect(health()).toBe("--");
    expect(arcColour()).toBeNull();
  });
});

describe("results", () => {
  it("lists one exposed login of three at 67 % in red, leaves deleted ones out, and Fix Now opens its editor", async () => {
    answer({ leaked: 1_234_567 });
    show([
      login("a", "fine"),
      login("b", "leaked", { name: "Bank" }),
      login("c", "also fine"),
      login("d", "leaked", { name: "Deleted", isDeleted: true }),
    ]);
    await scan();
    expect(health()).toBe("67%");
    expect(arcColour()).toBe("rgb(255, 59, 48)");
    const results = screen.getByRole("group", { name: "Compromised Accounts" });
    const row = within(results).getByRole("listitem");
    expect(row).toHaveTextContent("Bank");
    expect(row).toHaveTextContent("Exposed 1,234,567 times");
    await user.click(within(row).getByRole("button", { name: "Fix Now" }));
    expect(screen.getByRole("status", { name: "path" })).toHaveTextContent("/edit-password/b");
  });

  it("keeps the plural for a count of 1 and lists entries in scan order", async () => {
    answer({ first: 1, second: 2 });
    show([login("a", "second"), login("b", "first")]);
    await scan();
    expect(screen.getAllByRole("listitem").map((row) => row.textContent)).toEqual([
      "Login aExposed 2 timesFix Now",
      "Login bExposed 1 timesFix Now",
    ]);
    expect(health()).toBe("0%");
  });

  it("says All Clear at 100 % in green when every lookup succeeded and none was exposed", async () => {
    answer({});
    show([login("a", "fine"), login("b", "")]);
    await scan();
    const results = screen.getByRole("group", { name: "All Clear" });
    expect(results).toHaveTextContent("Your vault is completely secure.");
    expect(results).toHaveTextContent("None of your passwords appear in known public data breaches.");
    expect(health()).toBe("100%");
    expect(arcColour()).toBe("rgb(52, 199, 89)");
    expect(lookup).toHaveBeenCalledOnce();
  });

  // An empty password counts as checked: it can't be exposed.
  it.each<[string, string[], Record<string, number | null>, string, string, string[]]>([
    ["every lookup failed", ["one", "two"], { one: null, two: null }, "--", "2 of 2", []],
    ["every lookup failed beside an empty password", ["one", ""], { one: null }, "100%", "1 of 1", []],
    ["one of two failed, none exposed", ["one", "two", ""], { one: null }, "100%", "1 of 2", []],
    ["one failed, one exposed", ["one", "two", ""], { one: null, two: 9 }, "50%", "1 of 2", ["Login 1"]],
  ])("reports an incomplete scan when %s", async (_, passwords, counts, shown, share, listed) => {
    answer(counts);
    show(passwords.map((password, index) => login(String(index), password)));
    await scan();
    const results = screen.getByRole("group", { name: "Scan Incomplete" });
    expect(within(results).getByRole("alert")).toHaveTextContent(
      `${share} passwords could not be checked. Check your connection and scan again.`,
    );
    expect(screen.queryByText("All Clear")).toBeNull();
    expect(screen.queryByText("Your vault is completely secure.")).toBeNull();
    expect(
      within(results)
        .queryAllByRole("listitem")
        .map((row) => row.querySelector("p")?.textContent),
    ).toEqual(listed);
    expect(health()).toBe(shown);
    expect(arcColour()).toBe(
      listed.length > 0 ? "rgb(255, 59, 48)" : shown === "--" ? null : "var(--subText)",
    );
  });
});
