import { describe, expect, it } from "vitest";
import type { VaultItem } from "../vault/vaultItem";
import { faviconAddress } from "./faviconAddress";
import { CARD_COLOR, DEFAULT_COLOR, openForm, savedFields, withUrl, type PasswordForm } from "./passwordForm";

const SITE = faviconAddress("example.com")!;
const OTHER_SITE = faviconAddress("other.org")!;

function item(fields: Partial<VaultItem>): VaultItem {
  return { id: "1", type: "password", created_at: 1, updated_at: 1, ...fields };
}

/** Types the URL one step at a time, as the editor sees it. */
function typeUrl(form: PasswordForm, steps: string[], mode: "add" | "edit", storedUrl = ""): PasswordForm {
  return steps.reduce((current, url) => withUrl(current, url, mode, storedUrl), form);
}

describe("openForm", () => {
  it.each([
    { what: "nothing (add)", item: undefined, selectedIcon: "other", favicon: null, color: DEFAULT_COLOR },
    {
      what: "a preset",
      item: item({ icon: "bank", color: "#34C759" }),
      selectedIcon: "bank",
      favicon: null,
      color: "#34C759",
    },
    {
      what: "a favicon address",
      item: item({ icon: SITE, color: CARD_COLOR }),
      selectedIcon: "favicon",
      favicon: SITE,
      color: CARD_COLOR,
    },
    {
      what: "the word favicon",
      item: item({ icon: "favicon" }),
      selectedIcon: "favicon",
      favicon: null,
      color: DEFAULT_COLOR,
    },
    { what: "no icon", item: item({}), selectedIcon: "other", favicon: null, color: DEFAULT_COLOR },
    {
      what: "a non-text icon",
      item: item({ icon: { url: "x" } as unknown as string }),
      selectedIcon: "other",
      favicon: null,
      color: DEFAULT_COLOR,
    },
  ])("restores the choice from $what", ({ item, selectedIcon, favicon, color }) => {
    expect(openForm(item)).toMatchObject({ selectedIcon, favicon, color });
  });

  it("fills every text from the item, missing ones empty", () => {
    expect(openForm(item({ name: "Mail", password: "pw", notes: "n" }))).toMatchObject({
      name: "Mail",
      email: "",
      password: "pw",
      url: "",
      notes: "n",
    });
  });
});

describe("favicon detection", () => {
  const added = openForm();
  const stored = openForm(item({ url: "example.com", icon: SITE, color: CARD_COLOR }));

  it.each([
    { what: "four characters with a dot", steps: ["a.co"], favicon: null, selectedIcon: "other" },
    {
      what: "five characters with a dot",
      steps: ["ab.co"],
      favicon: faviconAddress("ab.co"),
      selectedIcon: "favicon",
    },
    { what: "no dot", steps: ["localhost"], favicon: null, selectedIcon: "other" },
    { what: "a dot but no host", steps: ["https://www./x"], favicon: null, selectedIcon: "other" },
    {
      what: "a URL cut back to four characters",
      steps: ["example.com", "exam"],
      favicon: null,
      selectedIcon: "favicon",
    },
    { what: "a URL emptied", steps: ["example.com", ""], favicon: null, selectedIcon: "favicon" },
  ])("adding: $what", ({ steps, favicon, selectedIcon }) => {
    const form = typeUrl(added, steps, "add");
    expect(form).toMatchObject({ favicon, selectedIcon, color: DEFAULT_COLOR, url: steps.at(-1) });
  });

  const chosen = { ...stored, selectedIcon: "bank", color: "#34C759" };
  const unchanged = { favicon: SITE, selectedIcon: "bank", color: "#34C759" };
  const moved = { favicon: OTHER_SITE, selectedIcon: "favicon", color: CARD_COLOR };

  it.each([
    { what: "the stored URL itself", steps: ["example.com"], expected: unchanged },
    { what: "an emptied URL", steps: [""], expected: unchanged },
    { what: "a URL of four characters", steps: ["a.co"], expected: unchanged },
    { what: "a new site", steps: ["other.org"], expected: moved },
    { what: "a new site, then the stored URL again", steps: ["other.org", "example.com"], expected: moved },
  ])("editing: $what", ({ steps, expected }) => {
    expect(typeUrl(chosen, steps, "edit", "example.com")).toMatchObject(expected);
  });
});

describe("savedFields", () => {
  const texts = { name: "Mail", email: "", password: "pw", url: "example.com", notes: "" };

  it.each([
    {
      what: "adding with Website chosen",
      mode: "add",
      form: { selectedIcon: "favicon", favicon: SITE },
      icon: SITE,
    },
    {
      what: "adding with a preset chosen after Website",
      mode: "add",
      form: { selectedIcon: "bank", favicon: SITE },
      icon: SITE,
    },
    {
      what: "adding after the address was dropped",
      mode: "add",
      form: { selectedIcon: "favicon", favicon: null },
      icon: "favicon",
    },
    {
      what: "adding with a preset only",
      mode: "add",
      form: { selectedIcon: "bank", favicon: null },
      icon: "bank",
    },
    {
      what: "editing with Website chosen",
      mode: "edit",
      form: { selectedIcon: "favicon", favicon: SITE },
      icon: SITE,
    },
    {
      what: "editing with a preset chosen",
      mode: "edit",
      form: { selectedIcon: "bank", favicon: SITE },
      icon: "bank",
    },
    {
      what: "editing a stored 'favicon'",
      mode: "edit",
      form: { selectedIcon: "favicon", favicon: null },
      icon: "favicon",
    },
  ] as const)("stores the icon when $what", ({ mode, form, icon }) => {
    const fields = savedFields({ ...texts, color: "#34C759", ...form }, mode);
    expect(fields).toEqual({ ...texts, icon, color: "#34C759" });
  });
});
