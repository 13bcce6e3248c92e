// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import { decodeBase64 } from "./base64";
import { decryptText, derivePbkdf2Key, encryptText, generateSalt, sealInPieces } from "./cipher";
import { opensslDecrypt, opensslEncrypt } from "./testing/openssl";

const KEY = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
const OTHER_KEY = "60303ae22b998861bce3b28f33eec1be758a213c86c93c076dbe9f558c11c752";

afterEach(() => {
  vi.restoreAllMocks();
});

describe("derivePbkdf2Key", () => {
  // Reference values from Python's hashlib.pbkdf2_hmac("sha256", password, salt, 5000, 32).
  it.each([
    [
      "correct horse battery staple",
      "5f0c1a9e-3b7d-4c2a-9e8f-1a2b3c4d5e6f",
      "210689d0a0eb16e8039cebea92e98c415902ff856433a9eaed03e4ae53cccc3d",
    ],
    [
      "pässwörd ✓ 密码 🔐",
      "0b8e6f5a-9c1d-4e2f-8a3b-7c6d5e4f3a2b",
      "8fc089d89d978d0fe23cca888c7b912f9939ebfbd10227a6189e6761003db941",
    ],
    [
      "",
      "5f0c1a9e-3b7d-4c2a-9e8f-1a2b3c4d5e6f",
      "81ca248fbfbf5dffe8a79e10983c7cfc3eec0167c3189213d3a7ce78f7976c1a",
    ],
    [
      "  Trailing space ",
      "00000000-0000-4000-8000-000000000000",
      "beb91e69444cecc78986e7c576c4398ef45205ebcf7c6f339200740c21364718",
    ],
    // Composed and decomposed accents are different passwords: nothing is normalised.
    [
      "caf\u00e9 au lait",
      "5f0c1a9e-3b7d-4c2a-9e8f-1a2b3c4d5e6f",
      "c0f62d28f96f76361f23c6546292e6068448dd6d32ad570589d740c19b20a84f",
    ],
    [
      "cafe\u0301 au lait",
      "5f0c1a9e-3b7d-4c2a-9e8f-1a2b3c4d5e6f",
      "89376e9ef758e66e49cd64d1822da18c6e54dca723b4e765569b1a8ace6bd759",
    ],
  ])("derives the reference key for %j", async (password, salt, expected) => {
    await expect(derivePbkdf2Key(password, salt)).resolves.toBe(expected);
  });
});

describe("generateSalt", () => {
  it("gives a fresh lowercase UUID version 4 each time", () => {
    const salts = [generateSalt(), generateSalt()];
    for (const salt of salts) {
      expect(salt).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    }
    expect(salts[0]).not.toBe(salts[1]);
  });
});

const PLAIN_TEXTS: [string, string][] = [
  ["ASCII", "vault-check"],
  ["multi-byte UTF-8", "Grüße, 世界 🔐"],
  ["exactly one block", "0123456789abcdef"],
  ["a leading byte-order mark", "\uFEFFkeep me"],
  ["several lines", "line one\nline two\r\n"],
  [
    "a long vault",
    JSON.stringify(Array.from({ length: 50 }, (_, i) => ({ id: `${i}`, name: `Entry ${i}` }))),
  ],
  // Encrypted 768 KiB at a time: the pieces must chain into one cipher text.
  ["exactly one piece", "m".repeat(3 << 18)],
  ["a piece less one byte", "m".repeat((3 << 18) - 1)],
  ["a piece and one byte", "m".repeat((3 << 18) + 1)],
  ["several mebibytes and a part", "0123456789abcdef".repeat(1 << 17) + "tail"],
];

describe("interoperability with openssl enc", () => {
  it.each(PLAIN_TEXTS)("openssl decrypts our cipher text of %s", async (_, plain) => {
    const cipherText = await encryptText(plain, KEY);
    expect(cipherText).not.toBeNull();
    expect(opensslDecrypt(cipherText!, KEY).toString("utf8")).toBe(plain);
  });

  it.each(PLAIN_TEXTS)("we decrypt openssl's cipher text of %s", async (_, plain) => {
    await expect(decryptText(opensslEncrypt(plain, KEY), KEY)).resolves.toBe(plain);
  });

  it("uses the passphrase's UTF-8 bytes", async () => {
    const passphrase = "clé secrète 🗝";
    await expect(decryptText(opensslEncrypt("hello", passphrase), passphrase)).resolves.toBe("hello");
    expect(opensslDecrypt((await encryptText("hello", passphrase))!, passphrase).toString()).toBe("hello");
  });
});

describe("sealInPieces", () => {
  it.each(PLAIN_TEXTS)("says the length of the text that its pieces of %s join into", async (_, plain) => {
    const sealing = await sealInPieces(new TextEncoder().encode(plain), KEY);
    let cipherText = "";
    for await (const piece of sealing!.pieces) cipherText += piece;
    expect(cipherText).toHaveLength(sealing!.length);
    await expect(decryptText(cipherText, KEY)).resolves.toBe(plain);
  });
});

describe("encryptText", () => {
  it("uses a fresh salt every time, and both texts decrypt", async () => {
    const first = await encryptText("same text", KEY);
    const second = await encryptText("same text", KEY);
    expect(first).not.toBe(second);
    await expect(decryptText(first!, KEY)).resolves.toBe("same text");
    await expect(decryptText(second!, KEY)).resolves.toBe("same text");
  });

  it("seals the empty text as one padding block, which decrypts to null", async () => {
    const cipherText = await encryptText("", KEY);
    expect(decodeBase64(cipherText!)).toHaveLength(32);
    expect(opensslDecrypt(cipherText!, KEY)).toHaveLength(0);
    await expect(decryptText(cipherText!, KEY)).resolves.toBeNull();
  });

  it("gives null and logs without the text or key when there is no random source", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(crypto, "getRandomValues").mockImplementation(() => {
      throw new Error("no entropy");
    });
    await expect(encryptText("top secret", KEY)).resolves.toBeNull();
    expect(error).toHaveBeenCalledWith("Encryption Failed:", expect.any(Error));
    expect(JSON.stringify(error.mock.calls)).not.toMatch(/top secret|9f86d081/);
  });
});

describe("decryptText", () => {
  it("never gives the original text under another passphrase", async () => {
    for (let round = 0; round < 20; round++) {
      const cipherText = await encryptText("the real text", KEY);
      await expect(decryptText(cipherText!, OTHER_KEY)).resolves.not.toBe("the real text");
    }
  });

  const encodeBase64 = (data: Uint8Array) => Buffer.from(data).toString("base64");
  const salted = (body: Uint8Array) =>
    encodeBase64(new Uint8Array([...new TextEncoder().encode("Salted__"), 1, 2, 3, 4, 5, 6, 7, 8, ...body]));
  const valid = opensslEncrypt("a valid text", KEY);
  const bytes = (...values: number[]) => new Uint8Array(values);
  const block = (last: number[]) => bytes(...Array(16 - last.length).fill(0x41), ...last);

  it.each<[string, () => string]>([
    ["the empty text", () => ""],
    ["text outside the alphabet", () => "not base64!"],
    // White space keeps the length a multiple of four, which a lenient decoder would accept.
    ["line breaks inside", () => `${valid.slice(0, 8)}\r\n${valid.slice(8)}\r\n`],
    ["spaces inside", () => `${valid.slice(0, 8)}  ${valid.slice(8)}  `],
    // 32 bytes end in one "=", so dropping it leaves a text that lenient decoders still read.
    ["missing padding", () => valid.replace(/=$/, "")],
    ["padding in the middle", () => `QQ==${valid}`],
    ["the URL-safe alphabet", () => encodeBase64(bytes(...Array(48).fill(0xfb))).replace(/\+/g, "-")],
    ["only header and salt", () => salted(bytes())],
    ["a header and half a block", () => salted(bytes(...Array(8).fill(1)))],
    ["a cipher text one byte short", () => encodeBase64(decodeBase64(valid)!.subarray(0, 31))],
    ["a wrong magic", () => encodeBase64(new Uint8Array([0x58, ...decodeBase64(valid)!.subarray(1)]))],
    ["a body that isn't whole blocks", () => encodeBase64(new Uint8Array([...decodeBase64(valid)!, 0]))],
    ["a zero padding byte", () => opensslEncrypt(block([0]), KEY, false)],
    ["a padding byte above 16", () => opensslEncrypt(block([17]), KEY, false)],
    ["inconsistent padding bytes", () => opensslEncrypt(block([1, 2]), KEY, false)],
    ["invalid UTF-8", () => opensslEncrypt(bytes(0xff, 0xfe, 0x41), KEY)],
    ["an encoded surrogate", () => opensslEncrypt(bytes(0xed, 0xa0, 0x80), KEY)],
    ["a truncated sequence", () => opensslEncrypt(bytes(0x41, 0xe2, 0x82), KEY)],
  ])("gives null for %s", async (_, cipherText) => {
    await expect(decryptText(cipherText(), KEY)).resolves.toBeNull();
  });
});
