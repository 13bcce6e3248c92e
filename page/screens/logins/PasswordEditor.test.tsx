import { act, screen, waitFor, within } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { faviconAddress } from "../../core/logins/faviconAddress";
import { QUICK_PASSWORD_CHARS } from "../../core/logins/quickPassword";
import { vaultStore } from "../../core/vault/vaultStore";
import { login, renderAt } from "../../testing/renderAt";
import { LOGIN_KEY_ORDER } from "../../core/testing/itemKeys";

const SITE = faviconAddress("example.com")!;

afterEach(() => {
  vaultStore.setState({ items: [] });
  vi.useRealTimers();
});

const field = (label: string) => screen.getByLabelText(label);
const tile = (label: string) => screen.getByRole("button", { name: label });
const website = () => screen.queryByRole("button", { name: "Website" });
const stored = () => vaultStore.getState().items;
const path = () => screen.getByTestId("path").textContent;
const litSegments = () =>
  Array.from(screen.getByRole("meter", { name: "Password strength" }).children).filter(
    (segment) => segment.getAttribute("data-lit") === "true",
  );

describe("adding a password", () => {
  it("saves a new login at the front of the vault and opens the list", async () => {
    const { user } = renderAt("/add-password", [login("old", { name: "Old" })]);
    expect(screen.getByRole("region", { name: "Add Password" })).toBeInTheDocument();
    await user.type(field("Name"), "  ");
    await user.type(field("Password"), "pw");
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(path()).toBe("/vault");
    expect(stored()[0]).toMatchObject({
      type: "password",
      name: "  ",
      email: "",
      password: "pw",
      url: "",
      notes: "",
      icon: "other",
      color: "#8E8E93",
    });
    expect(Object.keys(stored()[0]!)).toEqual(LOGIN_KEY_ORDER);
  });

  it.each([
    { what: "no name", name: "", password: "pw" },
    { what: "no password", name: "Mail", password: "" },
  ])("refuses $what with Missing Info and keeps the input", async ({ name, password }) => {
    const { user } = renderAt("/add-password");
    if (name) await user.type(field("Name"), name);
    if (password) await user.type(field("Password"), password);
    await user.type(field("Notes"), "kept");
    await user.click(screen.getByRole("button", { name: "Save" }));
    const dialog = screen.getByRole("alertdialog", { name: "Missing Info" });
    expect(dialog).toHaveTextContent("Please add a name and password.");
    await user.click(within(dialog).getByRole("button", { name: "OK" }));
    expect(stored()).toEqual([]);
    expect(field("Notes")).toHaveValue("kept");
    expect(path()).toBe("/add-password");
  });

  it("offers the site's icon for a qualifying URL, keeps it under a preset, and drops it with the URL", async () => {
    const { user } = renderAt("/add-password");
    await user.type(field("URL"), "exam");
    expect(website()).toBeNull();
    await user.type(field("URL"), "ple.com");
    expect(website()).toHaveAttribute("aria-pressed", "true");
    expect(within(website()!).getByRole("img", { name: "Favicon" })).toHaveAttribute("src", SITE);

    await user.click(tile("Bank"));
    expect(tile("Bank")).toHaveAttribute("aria-pressed", "true");
    expect(website()).toHaveAttribute("aria-pressed", "false");
    await user.type(field("Name"), "Bank");
    await user.type(field("Password"), "pw");
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(stored()[0]).toMatchObject({ icon: SITE, color: "#34C759", url: "example.com" });
  });

  it.each([
    {
      what: "a preset chosen, then the URL deleted",
      preset: true,
      cut: "{Control>}a{/Control}{Backspace}",
      icon: "bank",
    },
    { what: "the URL cut to four characters", preset: false, cut: "{Backspace>7/}", icon: "favicon" },
  ])("saves the selection as icon with $what", async ({ preset, cut, icon }) => {
    const { user } = renderAt("/add-password");
    await user.type(field("URL"), "example.com");
    if (preset) await user.click(tile("Bank"));
    await user.type(field("URL"), cut);
    expect(website()).toBeNull();
    await user.type(field("Name"), "n");
    await user.type(field("Password"), "p");
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(stored()[0]!.icon).toBe(icon);
  });

  it("gives the chosen preset its colour and glow, and nothing else is selected", async () => {
    const { user } = renderAt("/add-password");
    expect(tile("Other")).toHaveAttribute("aria-pressed", "true");
    await user.click(tile("X / Twitter"));
    const pressed = screen.getAllByRole("button", { pressed: true });
    expect(pressed).toEqual([tile("X / Twitter")]);
    expect(tile("X / Twitter").firstElementChild).toHaveStyle({ backgroundColor: "#1DA1F2" });
  });

  it("fills in a generated password, keeps it masked, and lights the strength bar", async () => {
    const { user } = renderAt("/add-password");
    expect(litSegments()).toHaveLength(0);
    await user.click(screen.getByRole("button", { name: "Generate Strong Password" }));
    const password = (field("Password") as HTMLInputElement).value;
    expect(password).toHaveLength(16);
    expect([...password].every((char) => QUICK_PASSWORD_CHARS.includes(char))).toBe(true);
    expect(field("Password")).toHaveAttribute("type", "password");
    expect(litSegments().length).toBeGreaterThanOrEqual(2);
    await user.click(screen.getByRole("button", { name: "Show password" }));
    await user.click(screen.getByRole("button", { name: "Generate Strong Password" }));
    expect(field("Password")).toHaveAttribute("type", "text");
  });

  it.each([
    { password: "abcdefghi", lit: 1, colour: "bg-danger" },
    { password: "abcdefghijklm", lit: 2, colour: "bg-warning" },
    { password: "Abcdefghijklm", lit: 3, colour: "bg-success" },
    { password: "Abcdefghijk1!", lit: 4, colour: "bg-success" },
    { password: "a", lit: 1, colour: "bg-danger" },
  ])("lights $lit segments for $password", async ({ password, lit, colour }) => {
    const { user } = renderAt("/add-password");
    await user.type(field("Password"), password);
    expect(litSegments()).toHaveLength(lit);
    for (const segment of litSegments()) expect(segment).toHaveClass(colour);
  });

  it("cancels back to the previous screen without saving", async () => {
    const { user } = renderAt("/add-password");
    await user.type(field("Name"), "draft");
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    expect(path()).toBe("/before");
    expect(stored()).toEqual([]);
  });
});

describe("editing a password", () => {
  const ITEM = login("a1", {
    name: "Mail",
    email: "ana@example.org",
    password: "old",
    url: "example.com",
    notes: "n",
    icon: SITE,
    color: "var(--card)",
    isDeleted: true,
    extra: "from the phone",
  });

  it("opens with the Website tile chosen, keeps it when the URL is emptied, and updates in place", async () => {
    vi.useFakeTimers({ toFake: ["Date"], shouldAdvanceTime: true });
    vi.setSystemTime(5000);
    const { user } = renderAt("/edit-password/a1", [ITEM]);
    expect(screen.getByRole("heading", { name: "Edit Password" })).toBeInTheDocument();
    expect(field("Name")).toHaveValue("Mail");
    expect(website()).toHaveAttribute("aria-pressed", "true");
    await user.clear(field("URL"));
    expect(website()).toHaveAttribute("aria-pressed", "true");
    await user.clear(field("Password"));
    await user.type(field("Password"), "new");
    await user.click(screen.getByRole("button", { name: "Update" }));
    expect(path()).toBe("/before");
    expect(stored()).toEqual([
      { ...ITEM, password: "new", url: "", icon: SITE, updated_at: expect.any(Number) as number },
    ]);
    expect(stored()[0]!.updated_at).toBeGreaterThanOrEqual(5000);
  });

  it("replaces the favicon for a new site and gives the tile the card colour", async () => {
    const preset = { ...ITEM, icon: "bank", color: "#34C759" };
    const { user } = renderAt("/edit-password/a1", [preset]);
    expect(website()).toBeNull();
    await user.clear(field("URL"));
    await user.type(field("URL"), "other.org");
    expect(website()).toHaveAttribute("aria-pressed", "true");
    await user.click(screen.getByRole("button", { name: "Update" }));
    expect(stored()[0]).toMatchObject({ icon: faviconAddress("other.org"), color: "var(--card)" });
  });

  it("keeps a stored 'favicon' with no tile chosen", async () => {
    const { user } = renderAt("/edit-password/a1", [{ ...ITEM, icon: "favicon" }]);
    expect(screen.queryAllByRole("button", { pressed: true })).toEqual([]);
    await user.click(screen.getByRole("button", { name: "Update" }));
    expect(stored()[0]!.icon).toBe("favicon");
  });

  it("refuses an emptied name with its own message", async () => {
    const { user } = renderAt("/edit-password/a1", [ITEM]);
    await user.clear(field("Name"));
    await user.click(screen.getByRole("button", { name: "Update" }));
    expect(screen.getByRole("alertdialog", { name: "Missing Info" })).toHaveTextContent(
      "Please ensure you have a name and password.",
    );
    expect(stored()).toEqual([ITEM]);
  });

  it("says only 'Password not found.' for an unknown id", () => {
    renderAt("/edit-password/nope", [ITEM]);
    const region = screen.getByRole("region", { name: "Edit Password" });
    expect(region).toHaveTextContent(/^Password not found\.$/);
    expect(within(region).queryByRole("button")).toBeNull();
  });

  it("keeps the form when the item changes elsewhere meanwhile", async () => {
    const { user } = renderAt("/edit-password/a1", [ITEM]);
    await user.type(field("Notes"), " more");
    act(() => vaultStore.setState({ items: [{ ...ITEM, notes: "synced" }] }));
    expect(field("Notes")).toHaveValue("n more");
  });
});

describe("the keyboard in the editor", () => {
  it.each([
    ["adding", "/add-password", [], "Name"],
    [
      "editing a login without an address",
      "/edit-password/a",
      [login("a", { name: "Mail", email: "ana@example.org", password: "pw" })],
      "URL",
    ],
  ])("%s, starts in the first empty field", (_, at, items, label) => {
    renderAt(at, items);
    expect(field(label)).toHaveFocus();
  });

  it("saves on Enter in a one-line field, and not in the notes", async () => {
    const { user } = renderAt("/add-password");
    await user.type(field("Name"), "Mail");
    await user.type(field("Password"), "pw");
    await user.type(field("Notes"), "line{Enter}next");
    expect(stored()).toEqual([]);
    await user.type(field("URL"), "{Enter}");
    expect(path()).toBe("/vault");
    expect(stored()[0]).toMatchObject({ name: "Mail", password: "pw", notes: "line\nnext" });
  });

  it("asks for what is missing on Enter, and Escape then only closes the question", async () => {
    const { user } = renderAt("/add-password");
    await user.type(field("Name"), "Mail{Enter}");
    expect(screen.getByRole("alertdialog", { name: "Missing Info" })).toBeInTheDocument();
    await user.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(path()).toBe("/add-password");
    expect(field("Name")).toHaveFocus();
  });

  it("cancels on Escape", async () => {
    const { user } = renderAt("/add-password");
    await user.keyboard("{Escape}");
    expect(path()).toBe("/before");
    expect(stored()).toEqual([]);
  });

  it("reaches the bar's buttons after the last field, and names their keys", async () => {
    const { user } = renderAt("/add-password");
    field("Notes").focus();
    await user.tab();
    expect(screen.getByRole("button", { name: "Cancel" })).toHaveFocus();
    expect(screen.getByRole("button", { name: "Cancel" })).toHaveAttribute("title", "Cancel (Esc)");
    await user.tab();
    expect(screen.getByRole("button", { name: "Save" })).toHaveFocus();
    expect(screen.getByRole("button", { name: "Save" })).toHaveAttribute("title", "Save (Enter)");
  });
});
