import { act, fireEvent, screen, waitFor, within } from "@testing-library/preact";
import type { UserEvent } from "@testing-library/user-event";
import { afterEach, describe, expect, it } from "vitest";
import { faviconAddress } from "../../core/logins/faviconAddress";
import { vaultStore } from "../../core/vault/vaultStore";
import { login, renderAt } from "../../testing/renderAt";

const VAULT = [
  login("bank", { name: "my bank", email: "ana@example.org", url: "https://www.mybank.example/login" }),
  login("mail", { name: "Work Email", color: "#34C759" }),
  login("gone", { name: "old bank", isDeleted: true }),
  login("card", { name: "bank card", type: "card" }),
];

const rows = () => within(screen.getByRole("list", { name: "Passwords" })).queryAllByRole("button");
const rowNames = () => rows().map((row) => row.querySelector("span.truncate")?.textContent);
// Rows that leave fade out first.
const listed = (names: string[]) => waitFor(() => expect(rowNames()).toEqual(names));

afterEach(() => {
  vaultStore.setState({ items: [] });
});

describe("the vault list", () => {
  it("lists live logins in vault order with name and e-mail", () => {
    renderAt("/vault", VAULT);
    expect(screen.getByRole("heading", { name: "Passwords" })).toBeInTheDocument();
    expect(rowNames()).toEqual(["my bank", "Work Email"]);
    expect(rows()[0]).toHaveTextContent("ana@example.org");
  });

  it.each([
    { what: "an empty vault", items: [], search: "" },
    { what: "only deleted logins and cards", items: VAULT.slice(2), search: "" },
    { what: "a search that matches nothing", items: VAULT, search: "netflix" },
  ])("says 'No passwords found.' for $what", async ({ items, search }) => {
    const { user } = renderAt("/vault", items);
    if (search) await user.type(screen.getByPlaceholderText("Search passwords..."), search);
    expect(screen.getByText("No passwords found.")).toBeInTheDocument();
    expect(screen.queryByRole("list")).toBeNull();
  });

  it("narrows on every keystroke and keeps the search when the vault changes", async () => {
    const { user } = renderAt("/vault", VAULT);
    const search = screen.getByPlaceholderText("Search passwords...");
    await user.type(search, "BAN");
    await listed(["my bank"]);
    await user.type(search, "K ");
    expect(screen.getByText("No passwords found.")).toBeInTheDocument();
    await user.type(search, "{Backspace}");
    act(() => vaultStore.setState({ items: [login("new", { name: "Bank of Tests" }), ...VAULT] }));
    await listed(["Bank of Tests", "my bank"]);
    expect(search).toHaveValue("BANK");
  });

  it.each([
    {
      how: "a click on a row",
      open: (user: UserEvent) => user.click(rows()[1]!),
      path: "/view-password/mail",
    },
    {
      how: "a click on Add",
      open: (user: UserEvent) => user.click(screen.getByRole("button", { name: "Add Password" })),
      path: "/add-password",
    },
    {
      how: "Ctrl+N",
      open: (user: UserEvent) => user.keyboard("{Control>}n{/Control}"),
      path: "/add-password",
    },
  ])("opens $path on $how", async ({ open, path }) => {
    const { user } = renderAt("/vault", VAULT);
    await open(user);
    expect(screen.getByTestId("path")).toHaveTextContent(path);
  });

  it("takes Ctrl+F to the search, where Escape or the clear button empties it", async () => {
    const { user } = renderAt("/vault", VAULT);
    const search = screen.getByRole("textbox", { name: "Search passwords" });
    expect(screen.queryByRole("button", { name: "Clear search" })).toBeNull();
    await user.keyboard("{Control>}f{/Control}bank");
    expect(search).toHaveFocus();
    await listed(["my bank"]);
    await user.keyboard("{Escape}");
    expect(search).toHaveValue("");
    await listed(["my bank", "Work Email"]);

    await user.keyboard("bank");
    await user.click(screen.getByRole("button", { name: "Clear search" }));
    expect(search).toHaveValue("");
    expect(search).toHaveFocus();
    expect(screen.queryByRole("button", { name: "Clear search" })).toBeNull();
  });

  it("shows a favicon for a login with a URL and a letter on its own colour for one without", () => {
    renderAt("/vault", VAULT);
    const [bank, mail] = rows();
    expect(within(bank!).getByRole("img", { name: "my bank", hidden: true })).toHaveAttribute(
      "src",
      faviconAddress("https://www.mybank.example/login"),
    );
    const letter = within(mail!).getByText("W");
    expect(letter).toHaveStyle({ backgroundColor: "#34C759" });
  });

  it("mounts only the rows near the view of a large vault, and still finds the last login", async () => {
    const many = Array.from({ length: 10000 }, (_, i) => login(`id${i}`, { name: `Login ${i}` }));
    const { user } = renderAt("/vault", many);
    expect(rows().length).toBeGreaterThan(5);
    expect(rows().length).toBeLessThan(40);
    const list = screen.getByRole("list", { name: "Passwords" });
    expect(list.style.height).toBe(`${10000 * 92}px`);

    await user.type(screen.getByPlaceholderText("Search passwords..."), "Login 9999");
    await listed(["Login 9999"]);
  });

  it("hands a row whose login left to the next one, which shows only its own content and appears afresh", () => {
    renderAt("/vault", [
      login("old", { name: "Old Site", email: "old@example.org", url: "https://old.example" }),
    ]);
    const row = screen.getByRole("listitem");
    fireEvent.error(within(row).getByRole("img", { name: "Old Site", hidden: true }));
    expect(within(row).getByText("O")).toBeInTheDocument();
    const appear = row.className;

    const next = login("new", { name: "New Site", url: "https://new.example" });
    act(() => vaultStore.setState({ items: [next] }));
    expect(screen.getByRole("listitem")).toBe(row);
    expect(rowNames()).toEqual(["New Site"]);
    // No e-mail line, no letter and no failed favicon left over from the login before.
    expect(row).not.toHaveTextContent("old@example.org");
    expect(within(row).getByRole("img", { name: "New Site", hidden: true })).toHaveAttribute(
      "src",
      faviconAddress("https://new.example"),
    );
    expect(row.className).not.toBe(appear);
    expect(row.className).toMatch(/animate-row-appear/);
  });

  it("fades out a row that no login takes over, out of reach of the pointer, then drops it", async () => {
    const { user } = renderAt("/vault", VAULT);
    await user.type(screen.getByPlaceholderText("Search passwords..."), "work");
    const leaving = screen.getAllByRole("listitem").find((item) => item.textContent?.includes("my bank"));
    expect(leaving).toHaveClass("animate-row-leave", "pointer-events-none");
    await listed(["Work Email"]);
  });
});
