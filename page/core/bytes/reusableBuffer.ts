/**
 * A byte buffer that outlives one use: lent out, then wiped and kept for the next borrower. Where
 * every page of memory costs the most the first time it is touched, writing megabytes into a buffer
 * that was written before is several times faster than into a new one.
 */
export interface ReusableBuffer {
  /** `length` bytes, from the kept buffer when it is free and large enough, else new ones. */
  borrow(length: number): Uint8Array<ArrayBuffer>;
  /** Zeroes the bytes and keeps their buffer for the next borrower. */
  giveBack(bytes: Uint8Array<ArrayBuffer>): void;
}

/** Memory for `length` bytes with room to spare, so that a vault that grows by a few entries still fits. */
export function roomyBuffer(length: number): ArrayBuffer {
  return new ArrayBuffer(Math.ceil(length * 1.25));
}

export function reusableBuffer(): ReusableBuffer {
  let kept: ArrayBuffer | null = null;
  return {
    borrow(length) {
      const buffer = kept !== null && kept.byteLength >= length ? kept : roomyBuffer(length);
      // Lent out: a second borrower meanwhile gets a buffer of its own.
      if (buffer === kept) kept = null;
      return new Uint8Array(buffer, 0, length);
    },
    giveBack(bytes) {
      bytes.fill(0);
      if (kept === null || kept.byteLength < bytes.buffer.byteLength) kept = bytes.buffer;
    },
  };
}
