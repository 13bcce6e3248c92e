import { describe, expect, it } from "vitest";
import { shortcutOf } from "./keyboardShortcut";

const key = (
  key: string,
  mods: Partial<Record<"ctrlKey" | "metaKey" | "altKey" | "shiftKey", boolean>> = {},
) => ({
  key,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe("shortcutOf", () => {
  it.each([
    [key("n", { ctrlKey: true }), "Ctrl+N"],
    [key("N", { ctrlKey: true, shiftKey: true }), "Ctrl+N"],
    [key("l", { metaKey: true }), "Ctrl+L"],
    [key("Escape"), "Escape"],
    [key("Tab", { shiftKey: true }), "Shift+Tab"],
    [key("f", { ctrlKey: true, altKey: true }), "Ctrl+Alt+F"],
    [key("c"), "C"],
  ])("reads %j as %s", (event, written) => {
    expect(shortcutOf(event)).toBe(written);
  });
});
