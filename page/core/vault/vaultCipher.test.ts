// @vitest-environment node
import { describe, expect, it } from "vitest";
import { decryptText, encryptText } from "../cipher";
import { decryptVault, encryptVault } from "./vaultCipher";
import type { VaultItem } from "./vaultItem";

const KEY = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
const OTHER_KEY = "60303ae22b998861bce3b28f33eec1be758a213c86c93c076dbe9f558c11c752";

const ITEMS: VaultItem[] = [
  { id: "b1", created_at: 2, updated_at: 3, type: "password", name: "Mail", password: "pw", isDeleted: true },
  {
    id: "a1",
    created_at: 1,
    updated_at: 1,
    type: "card",
    name: "VISA ending in 1111",
    phoneOnly: { x: [1] },
  },
];

describe("encryptVault", () => {
  it("seals the compact vault JSON with every key in its order", async () => {
    const cipherText = await encryptVault(ITEMS, KEY);
    await expect(decryptText(cipherText!, KEY)).resolves.toBe(
      '[{"id":"b1","created_at":2,"updated_at":3,"type":"password","name":"Mail","password":"pw","isDeleted":true},' +
        '{"id":"a1","created_at":1,"updated_at":1,"type":"card","name":"VISA ending in 1111","phoneOnly":{"x":[1]}}]',
    );
  });
});

describe("decryptVault", () => {
  it("reads back what encryptVault wrote", async () => {
    await expect(decryptVault((await encryptVault(ITEMS, KEY))!, KEY)).resolves.toEqual(ITEMS);
  });

  it("reads a plain vault JSON as earlier versions stored it", async () => {
    await expect(decryptVault(JSON.stringify(ITEMS), KEY)).resolves.toEqual(ITEMS);
    await expect(decryptVault("[]", OTHER_KEY)).resolves.toEqual([]);
  });

  it.each<[string, () => Promise<string>]>([
    ["a wrong key", async () => (await encryptVault(ITEMS, OTHER_KEY))!],
    ["a cipher text that isn't JSON", async () => (await encryptText("not json", KEY))!],
    ["a sealed object instead of an array", async () => (await encryptText('{"id":"a"}', KEY))!],
    ["a sealed array holding a non-object", async () => (await encryptText('[{"id":"a"},null]', KEY))!],
    ["a sealed array holding an array", async () => (await encryptText("[[]]", KEY))!],
    ["a plain value that starts like an array but isn't JSON", async () => '[{"id":"a"'],
    ["a plain array holding a text", async () => '["a"]'],
    ["text that is neither", async () => "garbage"],
  ])("fails on %s", async (_, stored) => {
    await expect(decryptVault(await stored(), KEY)).resolves.toBeNull();
  });
});
