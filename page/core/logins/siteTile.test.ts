import { describe, expect, it } from "vitest";
import { FAVICON_SERVICE } from "../security/serviceAddresses";
import { avatarColor } from "./avatarColor";
import { faviconAddress } from "./faviconAddress";

const lookup = (domain: string) => `${FAVICON_SERVICE}/s2/favicons?domain=${domain}&sz=128`;

describe("faviconAddress", () => {
  it.each([
    ["https://www.example.com", lookup("example.com")],
    ["http://example.com/login?next=/", lookup("example.com")],
    ["HTTPS://WWW.Example.COM/path", lookup("Example.COM")],
    ["www.example.com", lookup("example.com")],
    ["example.com", lookup("example.com")],
    ["https://mail.www.example.com", lookup("mail.www.example.com")],
    ["https://www.www.example.com", lookup("www.example.com")],
    ["ftp://www.example.com", lookup("ftp:")],
    ["https://https://example.com", lookup("https:")],
    ["localhost:8443/admin", lookup("localhost:8443")],
    ["bank example.com?x=1", lookup("bank example.com?x=1")],
    ["https://", null],
    ["https://www./path", null],
    ["/just/a/path", null],
    ["", null],
  ])("%j gives %j", (url, expected) => {
    expect(faviconAddress(url)).toBe(expected);
  });

  it.each([undefined, null, 42, { href: "https://example.com" }])("gives none for the non-text %j", (url) => {
    expect(faviconAddress(url)).toBeNull();
  });
});

describe("avatarColor", () => {
  it.each([
    ["", "#007AFF"],
    ["a", "#FF9500"],
    ["A", "#AF52DE"],
    ["Google", "#AF52DE"],
    // A hash kept to 32 bits throughout would give "#34C759".
    ["Netflix", "#007AFF"],
    ["Work Email", "#FF9500"],
  ])("gives %j the colour %s", (name, colour) => {
    expect(avatarColor(name)).toBe(colour);
  });

  it("reads UTF-16 units, so an emoji counts as two", () => {
    // "😀" is 0xD83D 0xDE00: h = 0xD83D, then 0xDE00 + (0xD83D << 5) − 0xD83D = 1,772,899 → index 1.
    // Its one code point 0x1F600 would give index 4.
    expect(avatarColor("😀")).toBe("#FF9500");
  });
});
