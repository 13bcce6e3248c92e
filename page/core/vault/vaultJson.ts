import { nextTask } from "../nextTask";
import { pacer } from "../pacer";
import type { VaultItem } from "./vaultItem";
import { roomyBuffer } from "../bytes/reusableBuffer";

/**
 * The compact JSON of the vault in UTF-8, as `JSON.stringify(items)` writes it, for one write after
 * another. Entries are never changed in place: a change makes a new object, which the screens'
 * subscriptions rely on as well. So the entries at the start and at the end of the vault that are
 * the same objects as at the write before keep the bytes they had there; only the entries in
 * between are written anew. After one edit in a vault of thousands, that is one entry, where
 * writing every entry's bytes again took tens of milliseconds. The bytes are edited where they
 * are: the entries at the end move as one block, in memory that every write uses again.
 */
export interface VaultJson {
  /**
   * The bytes, valid until the next `write` or `forget`, which reuse their memory: one write at a
   * time, and none while the bytes of the last one are still being read.
   */
  write(items: readonly VaultItem[]): Promise<Uint8Array<ArrayBuffer>>;
  /** Wipes what is kept; the next write writes every entry. */
  forget(): void;
}

interface Written {
  items: readonly VaultItem[];
  bytes: Uint8Array<ArrayBuffer>;
  /** Where each entry's JSON starts, and after the last the length of the whole. */
  starts: Uint32Array;
}

// Pieces of work of well under a millisecond, so that input and painting get their turn while a
// vault of thousands of entries is written for the first time.
const ITEMS_PER_SLICE = 250;
const BYTES_PER_COPY = 1 << 19;
const OPEN = 0x5b; // [
const COMMA = 0x2c;
const CLOSE = 0x5d; // ]

const encoder = new TextEncoder();

export function createVaultJson(): VaultJson {
  let last: Written | null = null;

  async function write(items: readonly VaultItem[]): Promise<Uint8Array<ArrayBuffer>> {
    // The change that asked for the write is still running its own task.
    await nextTask();
    const pause = pacer();
    const before = last;
    const count = items.length;
    const [head, tail] = before === null ? [0, 0] : sameEnds(before.items, items);
    const beforeCount = before?.items.length ?? 0;

    const fresh: Uint8Array[] = [];
    let freshLength = 0;
    for (let index = head; index < count - tail; index += 1) {
      if (index > head && (index - head) % ITEMS_PER_SLICE === 0) await pause();
      const part = encoder.encode(JSON.stringify(items[index]));
      fresh.push(part);
      freshLength += part.length + 1;
    }
    // Each entry is followed by its separator: a comma, or the closing bracket after the last. The
    // kept head is the opening bracket and its entries; the kept tail ends with the bracket.
    const headEnd = head > 0 ? before!.starts[head]! : 1;
    const tailFrom = tail > 0 ? before!.starts[beforeCount - tail]! : 0;
    const tailLength = tail > 0 ? before!.starts[beforeCount]! - tailFrom : 0;
    const freshEnd = headEnd + freshLength;
    const length = count === 0 ? 2 : freshEnd + tailLength;

    // Until the new JSON is complete, the kept bytes are neither the old vault's nor the new one's.
    last = null;
    const room = before?.bytes.buffer;
    let out: Uint8Array<ArrayBuffer>;
    if (room !== undefined && room.byteLength >= length) {
      // In place: the tail moves to where it now starts, then the entries between are written.
      out = new Uint8Array(room);
      if (tail > 0) out.copyWithin(freshEnd, tailFrom, tailFrom + tailLength);
      out.fill(0, length, before!.bytes.length);
      out = out.subarray(0, length);
    } else {
      out = new Uint8Array(roomyBuffer(length), 0, length);
      out[0] = OPEN;
      const copy = async (from: number, to: number, at: number) => {
        for (let start = from; start < to; start += BYTES_PER_COPY) {
          if (start > from) await pause();
          out.set(before!.bytes.subarray(start, Math.min(start + BYTES_PER_COPY, to)), at + start - from);
        }
      };
      if (head > 0) await copy(1, headEnd, 1);
      if (tail > 0) await copy(tailFrom, tailFrom + tailLength, freshEnd);
      before?.bytes.fill(0);
    }

    // The kept head's last separator was the closing bracket if the vault ended there.
    if (head > 0) out[headEnd - 1] = COMMA;
    const starts = new Uint32Array(count + 1);
    starts.set(before?.starts.subarray(0, head) ?? []);
    let at = headEnd;
    for (const [offset, part] of fresh.entries()) {
      if (offset > 0 && offset % ITEMS_PER_SLICE === 0) await pause();
      starts[head + offset] = at;
      out.set(part, at);
      at += part.length + 1;
      out[at - 1] = COMMA;
    }
    for (let index = count - tail; index < count; index += 1)
      starts[index] = before!.starts[index - count + beforeCount]! - tailFrom + freshEnd;
    starts[count] = length;
    out[length - 1] = CLOSE;

    last = { items, bytes: out, starts };
    return out;
  }

  return {
    write,
    forget() {
      last?.bytes.fill(0);
      last = null;
    },
  };
}

/** How many entries at the start, and then at the end, are the same objects in both vaults. */
function sameEnds(before: readonly VaultItem[], after: readonly VaultItem[]): [number, number] {
  const shorter = Math.min(before.length, after.length);
  let head = 0;
  while (head < shorter && before[head] === after[head]) head += 1;
  let tail = 0;
  while (tail < shorter - head && before[before.length - 1 - tail] === after[after.length - 1 - tail])
    tail += 1;
  return [head, tail];
}
