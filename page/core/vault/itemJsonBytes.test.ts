// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import type { VaultItem } from "../vaultItem";
import { itemJsonBytes } from "./itemJsonBytes";

const login = (name: string): VaultItem => ({
  id: name,
  created_at: 1,
  updated_at: 2,
  type: "password",
  name,
});
const text = (bytes: Uint8Array) => new TextDecoder().decode(bytes);

describe("itemJsonBytes", () => {
  it("writes an entry as JSON.stringify does, in UTF-8, once per entry object", () => {
    const stringify = vi.spyOn(JSON, "stringify");
    const item = login("Zoë");
    expect(text(itemJsonBytes(item))).toBe(
      '{"id":"Zoë","created_at":1,"updated_at":2,"type":"password","name":"Zoë"}',
    );
    expect(itemJsonBytes(item)).toBe(itemJsonBytes(item));
    expect(stringify).toHaveBeenCalledTimes(1);
    stringify.mockRestore();
  });

  it("writes a changed entry, which is a new object, anew", () => {
    const item = login("Mail");
    itemJsonBytes(item);
    expect(text(itemJsonBytes({ ...item, name: "Post" }))).toContain('"name":"Post"');
  });
});
