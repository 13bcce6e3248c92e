// @vitest-environment node
import { describe, expect, it } from "vitest";
import { reusableBuffer } from "./reusableBuffer";

describe("reusableBuffer", () => {
  it("lends the same memory again once it is given back, wiped", () => {
    const buffer = reusableBuffer();
    const first = buffer.borrow(100);
    first.fill(7);
    buffer.giveBack(first);
    expect(first.every((byte) => byte === 0)).toBe(true);

    const second = buffer.borrow(80);
    expect(second.buffer).toBe(first.buffer);
    expect(second.length).toBe(80);
    expect(second.every((byte) => byte === 0)).toBe(true);
  });

  it("never lends the same memory twice at once", () => {
    const buffer = reusableBuffer();
    buffer.giveBack(buffer.borrow(100));
    const first = buffer.borrow(10);
    const second = buffer.borrow(10);
    expect(second.buffer).not.toBe(first.buffer);
  });

  it("makes a larger buffer when the kept one is too small, and keeps the larger", () => {
    const buffer = reusableBuffer();
    const small = buffer.borrow(10);
    buffer.giveBack(small);
    const large = buffer.borrow(1000);
    expect(large.buffer).not.toBe(small.buffer);
    expect(large.length).toBe(1000);
    buffer.giveBack(large);
    buffer.giveBack(buffer.borrow(5));
    expect(buffer.borrow(1000).buffer).toBe(large.buffer);
  });
});
