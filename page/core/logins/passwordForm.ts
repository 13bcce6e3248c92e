import type { ItemFields, VaultItem } from "../vault/vaultItem";
import { faviconAddress } from "./faviconAddress";
import { fieldText } from "../fieldText";

/** The add screen creates a login, the edit screen changes one. */
export type EditorMode = "add" | "edit";

/** The selection that stands for the "Website" tile. */
export const FAVICON_CHOICE = "favicon";
export const DEFAULT_COLOR = "#8E8E93";
/** Stored as the colour of a login whose tile is its site's favicon: the theme's card colour. */
export const CARD_COLOR = "var(--card)";

export interface PasswordForm {
  name: string;
  email: string;
  password: string;
  url: string;
  notes: string;
  /** A preset id, or FAVICON_CHOICE. */
  selectedIcon: string;
  color: string;
  /** The favicon address the "Website" tile offers; null while there is no such tile. */
  favicon: string | null;
}

const isAddress = (icon: string) => icon.startsWith("http");

/** The form as the add screen (no item) or the edit screen (its item) opens it. */
export function openForm(item?: VaultItem): PasswordForm {
  const icon = fieldText(item?.icon);
  return {
    name: fieldText(item?.name),
    email: fieldText(item?.email),
    password: fieldText(item?.password),
    url: fieldText(item?.url),
    notes: fieldText(item?.notes),
    selectedIcon: isAddress(icon) ? FAVICON_CHOICE : icon || "other",
    color: fieldText(item?.color) || DEFAULT_COLOR,
    favicon: isAddress(icon) ? icon : null,
  };
}

const qualifies = (url: string) => url.length > 4 && url.includes(".");

/**
 * The form after the URL became `url`, with the favicon detection of each screen: adding offers
 * the site's icon while the URL qualifies and drops it when it stops; editing reacts only to a URL
 * other than the stored one, never drops the icon, and gives the tile the card colour.
 */
export function withUrl(form: PasswordForm, url: string, mode: EditorMode, storedUrl = ""): PasswordForm {
  const next = { ...form, url };
  if (mode === "add") {
    if (!qualifies(url)) return { ...next, favicon: null };
    const favicon = faviconAddress(url);
    return favicon ? { ...next, favicon, selectedIcon: FAVICON_CHOICE } : next;
  }
  if (url === storedUrl || !qualifies(url)) return next;
  const favicon = faviconAddress(url);
  return favicon ? { ...next, favicon, selectedIcon: FAVICON_CHOICE, color: CARD_COLOR } : next;
}

/** True when the form may be saved: it has a name and a password (blanks count). */
export function isComplete(form: PasswordForm): boolean {
  return form.name !== "" && form.password !== "";
}

/** The fields a save writes; the add screen puts the type in front of them. */
export function savedFields(form: PasswordForm, mode: EditorMode): ItemFields {
  // Adding keeps the site's icon whatever tile is chosen; editing only while "Website" is.
  const favicon = mode === "add" || form.selectedIcon === FAVICON_CHOICE ? form.favicon : null;
  return {
    name: form.name,
    email: form.email,
    password: form.password,
    url: form.url,
    notes: form.notes,
    icon: favicon ?? form.selectedIcon,
    color: form.color,
  };
}
