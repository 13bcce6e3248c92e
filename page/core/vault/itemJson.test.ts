// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import type { VaultItem } from "../vaultItem";
import { itemJson } from "./itemJson";

const login = (name: string): VaultItem => ({
  id: name,
  created_at: 1,
  updated_at: 2,
  type: "password",
  name,
});

describe("itemJson", () => {
  it("writes an entry as JSON.stringify does, once per entry object", () => {
    const stringify = vi.spyOn(JSON, "stringify");
    const item = login("Mail");
    expect(itemJson(item)).toBe(
      '{"id":"Mail","created_at":1,"updated_at":2,"type":"password","name":"Mail"}',
    );
    expect(itemJson(item)).toBe(itemJson(item));
    expect(stringify).toHaveBeenCalledTimes(1);
    stringify.mockRestore();
  });

  it("writes a changed entry, which is a new object, anew", () => {
    const item = login("Mail");
    itemJson(item);
    expect(itemJson({ ...item, name: "Post" })).toContain('"name":"Post"');
  });
});
