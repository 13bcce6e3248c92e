// @vitest-environment node
import { describe, expect, it } from "vitest";
import { isActivePath } from "./navigation";

describe("isActivePath", () => {
  it.each<[string, string, boolean]>([
    ["/settings", "/settings", true],
    ["/settings/security-tips", "/settings", true],
    ["/settings/about", "/settings", true],
    ["/SETTINGS/About", "/settings", true],
    ["/Vault", "/vault", true],
    ["/settingsx", "/settings", false],
    ["/view-password/5f0c1a9e", "/vault", false],
    ["/add-card", "/wallet", false],
    ["/", "/vault", false],
  ])("%s for the entry %s: %s", (current, entry, active) => {
    expect(isActivePath(current, entry)).toBe(active);
  });
});
