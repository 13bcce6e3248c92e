import { act, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { breachCount } from "../../core/security/breachCount";
import { installFakeHost } from "../../core/testing/fakeHost";
import { vaultStore } from "../../core/vault/vaultStore";
import { login, renderAt } from "../../testing/renderAt";

vi.mock("../../core/security/breachCount", () => ({ breachCount: vi.fn() }));
const lookup = vi.mocked(breachCount);

const ITEM = login("a1", {
  name: "Mail",
  email: "ana@example.org",
  password: "hunter2",
  url: "https://mail.example",
  notes: "first line\nsecond line",
});

beforeEach(() => {
  lookup.mockResolvedValue(0);
});

afterEach(() => {
  vaultStore.setState({ items: [] });
  vi.clearAllMocks();
});

const region = () => screen.getByRole("region", { name: "View Password" });
const passwordText = () => screen.getByTestId("password-value").textContent;
const path = () => screen.getByTestId("path").textContent;
const panel = (title: string) => screen.findByText(title);

describe("the password detail view", () => {
  it("shows the login with its password masked, and reveals it", async () => {
    const { user } = renderAt("/view-password/a1", [ITEM]);
    expect(within(region()).getByRole("heading", { name: "Mail" })).toBeInTheDocument();
    expect(passwordText()).toBe("•".repeat(16));
    await user.click(screen.getByRole("button", { name: "Show password" }));
    expect(passwordText()).toBe("hunter2");
    await user.click(screen.getByRole("button", { name: "Hide password" }));
    expect(passwordText()).toBe("•".repeat(16));
    expect(screen.getByText("https://mail.example")).toBeInTheDocument();
    expect(screen.getByText(/first line/)).toHaveTextContent("first line second line");
    expect(screen.getByText(/first line/).textContent).toBe("first line\nsecond line");
    await panel("Safe & Secure");
  });

  it.each(["x", "a".repeat(40)])("masks %j with sixteen bullets", (password) => {
    renderAt("/view-password/a1", [{ ...ITEM, password }]);
    expect(passwordText()).toBe("•".repeat(16));
  });

  it("fills the gaps of a login without e-mail, URL or notes", async () => {
    renderAt("/view-password/a1", [login("a1", { name: "bare", password: "p" })]);
    for (const text of ["No email", "None", "No notes added."])
      expect(screen.getByText(text)).toBeInTheDocument();
    expect(within(region()).queryByRole("img")).toBeNull();
    expect(within(region()).getByText("B")).toBeInTheDocument();
    await panel("Safe & Secure");
  });

  it.each([
    {
      label: "Copy password",
      secrets: [{ text: "hunter2", clearAfterMs: 30_000 }],
      clipboard: "",
      message: "Password copied to clipboard.",
    },
    {
      label: "Copy username",
      secrets: [],
      clipboard: "ana@example.org",
      message: "Username copied to clipboard.",
    },
  ])(
    "$label copies and says so; only the password as a secret",
    async ({ label, secrets, clipboard, message }) => {
      const host = installFakeHost();
      const { user } = renderAt("/view-password/a1", [ITEM]);
      await user.click(screen.getByRole("button", { name: label }));
      expect(host.calls.filter(({ cmd }) => cmd === "copy_secret").map(({ args }) => args)).toEqual(secrets);
      expect(await navigator.clipboard.readText()).toBe(clipboard);
      const dialog = await screen.findByRole("alertdialog", { name: "Copied" });
      expect(dialog).toHaveTextContent(message);
      expect(
        within(dialog)
          .getAllByRole("button")
          .map((button) => button.textContent),
      ).toEqual(["OK"]);
    },
  );

  it.each([
    ["Ctrl+C", "c", "Password copied to clipboard."],
    ["Ctrl+B", "b", "Username copied to clipboard."],
  ])("%s copies as its button does", async (_, key, message) => {
    const { user } = renderAt("/view-password/a1", [ITEM]);
    await user.keyboard(`{Control>}${key}{/Control}`);
    expect(await screen.findByRole("alertdialog", { name: "Copied" })).toHaveTextContent(message);
  });

  it("leaves Ctrl+C to a selection, and goes back to the vault on Escape", async () => {
    const { user } = renderAt("/view-password/a1", [ITEM]);
    window.getSelection()!.selectAllChildren(screen.getByRole("heading", { name: "Mail" }));
    await user.keyboard("{Control>}c{/Control}");
    expect(screen.queryByRole("alertdialog")).toBeNull();
    window.getSelection()!.removeAllRanges();
    await user.keyboard("{Escape}");
    expect(path()).toBe("/vault");
  });

  it("offers no copy of a username the login does not have, and leaves the clipboard alone", async () => {
    const { user } = renderAt("/view-password/a1", [{ ...ITEM, email: undefined }]);
    const write = vi.spyOn(navigator.clipboard, "writeText");
    const button = screen.getByRole("button", { name: "Copy username" });
    expect(button).toBeDisabled();
    await user.click(button);
    expect(write).not.toHaveBeenCalled();
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });

  it("says so when the clipboard refuses", async () => {
    installFakeHost().failures.set("copy_secret", "The clipboard is not available");
    const { user } = renderAt("/view-password/a1", [ITEM]);
    await user.click(screen.getByRole("button", { name: "Copy password" }));
    expect(await screen.findByRole("alertdialog", { name: "Error" })).toHaveTextContent(
      "Failed to copy text.",
    );
  });

  it.each([
    { count: 12345, title: "Leaked Password!", text: "Found in 12,345 data breaches. Change immediately." },
    { count: 1, title: "Leaked Password!", text: "Found in 1 data breaches. Change immediately." },
    { count: 0, title: "Safe & Secure", text: "No leaks detected in known data breaches." },
    {
      count: null,
      title: "Breach Check Unavailable",
      text: "Could not reach the breach database. Check your connection and open this login again.",
    },
  ])("shows $title for a count of $count", async ({ count, title, text }) => {
    let answer: (value: number | null) => void = () => {};
    lookup.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    renderAt("/view-password/a1", [ITEM]);
    expect(screen.getByText("Scanning Breach Radar...")).toBeInTheDocument();
    expect(lookup).toHaveBeenCalledWith("hunter2");
    act(() => answer(count));
    const status = (await panel(title)).closest("[role=status]")!;
    expect(status).toHaveTextContent(title + text);
    expect(screen.queryByText("Safe & Secure")).toSatisfy((found) => (title === "Safe & Secure") === !!found);
  });

  it("makes no lookup for an empty password", () => {
    renderAt("/view-password/a1", [{ ...ITEM, password: "" }]);
    expect(screen.getByText("Safe & Secure")).toBeInTheDocument();
    expect(lookup).not.toHaveBeenCalled();
  });

  it("looks a changed password up again and drops the stale answer", async () => {
    let answerOld: (value: number | null) => void = () => {};
    lookup.mockReturnValueOnce(new Promise((resolve) => (answerOld = resolve))).mockResolvedValueOnce(0);
    renderAt("/view-password/a1", [ITEM]);
    act(() => vaultStore.setState({ items: [{ ...ITEM, password: "changed" }] }));
    await panel("Safe & Secure");
    act(() => answerOld(99));
    await Promise.resolve();
    expect(screen.queryByText("Leaked Password!")).toBeNull();
    expect(lookup.mock.calls).toEqual([["hunter2"], ["changed"]]);
  });

  it("deletes softly after confirmation and returns to the vault", async () => {
    const { user } = renderAt("/view-password/a1", [ITEM]);
    await user.click(screen.getByRole("button", { name: "Delete Password" }));
    let dialog = screen.getByRole("alertdialog", { name: "Delete Password" });
    expect(dialog).toHaveTextContent("Are you sure? This action cannot be undone.");
    await user.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(vaultStore.getState().items).toEqual([ITEM]);
    expect(path()).toBe("/view-password/a1");

    await user.click(screen.getByRole("button", { name: "Delete Password" }));
    dialog = await screen.findByRole("alertdialog", { name: "Delete Password" });
    await user.click(within(dialog).getByRole("button", { name: "Delete" }));
    expect(path()).toBe("/vault");
    const [deleted] = vaultStore.getState().items;
    expect(deleted).toEqual({ ...ITEM, isDeleted: true, updated_at: expect.any(Number) as number });
    expect(deleted!.updated_at).toBeGreaterThan(ITEM.updated_at);
    await waitFor(() => expect(screen.getByText("No passwords found.")).toBeInTheDocument());
  });

  it("still shows a deleted login", () => {
    renderAt("/view-password/a1", [{ ...ITEM, isDeleted: true }]);
    expect(within(region()).getByRole("heading", { name: "Mail" })).toBeInTheDocument();
  });

  it.each([
    { button: "Back to Vault", to: "/vault" },
    { button: "Edit", to: "/edit-password/a1" },
  ])("$button goes to $to", async ({ button, to }) => {
    const { user } = renderAt("/view-password/a1", [ITEM]);
    await user.click(screen.getByRole("button", { name: button }));
    expect(path()).toBe(to);
  });

  it("offers the way back from an unknown id", async () => {
    const { user } = renderAt("/view-password/nope", [ITEM]);
    expect(region()).toHaveTextContent("Password not found.");
    await user.click(screen.getByRole("button", { name: "Return to Vault" }));
    expect(path()).toBe("/vault");
  });
});
