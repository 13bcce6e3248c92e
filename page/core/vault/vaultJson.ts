import { nextTask } from "../nextTask";
import { pacer } from "../pacer";
import type { VaultItem } from "../vaultItem";

/**
 * The compact JSON of the vault in UTF-8, as `JSON.stringify(items)` writes it, for one write after
 * another. Entries are never changed in place: a change makes a new object, which the screens'
 * subscriptions rely on as well. So the entries at the start and at the end of the vault that are
 * the same objects as in the write before keep the bytes they had there, copied in one piece; only
 * the entries in between are written anew. After one edit in a vault of thousands, that is one
 * entry, where writing every entry's bytes again took tens of milliseconds.
 */
export interface VaultJson {
  /** The bytes, valid until the next `write` or `forget`; the new vault's JSON is kept for the next. */
  write(items: readonly VaultItem[]): Promise<Uint8Array<ArrayBuffer>>;
  /** Wipes what is kept; the next write writes every entry. Never while a write runs. */
  forget(): void;
}

interface Written {
  items: readonly VaultItem[];
  bytes: Uint8Array<ArrayBuffer>;
  /** Where each entry's JSON starts, and the length of the whole after the last. */
  starts: Uint32Array;
}

// Pieces of work of well under a millisecond, so that input and painting get their turn while a
// vault of thousands of entries is written for the first time.
const ITEMS_PER_SLICE = 250;
const BYTES_PER_COPY = 1 << 19;
// A buffer made new has room to spare, so that a vault that grows by a few entries still fits.
const HEADROOM = 1.25;
const OPEN = 0x5b; // [
const COMMA = 0x2c;
const CLOSE = 0x5d; // ]

const encoder = new TextEncoder();

export function createVaultJson(): VaultJson {
  let last: Written | null = null;
  // The other buffer: the next vault is written here while the last one is read. Writing megabytes
  // into memory written before is several times faster than into new memory.
  let spare: ArrayBuffer | null = null;

  function buffer(length: number): Uint8Array<ArrayBuffer> {
    const fits = spare !== null && spare.byteLength >= length;
    const memory = fits ? spare! : new ArrayBuffer(Math.ceil(length * HEADROOM));
    if (fits) spare = null;
    return new Uint8Array(memory, 0, length);
  }

  async function write(items: readonly VaultItem[]): Promise<Uint8Array<ArrayBuffer>> {
    // The change that asked for the write is still running its own task.
    await nextTask();
    const pause = pacer();
    const before = last;
    const count = items.length;
    const [head, tail] = before === null ? [0, 0] : sameEnds(before.items, items);

    const fresh: Uint8Array[] = [];
    let length = count === 0 ? 2 : count + 1;
    for (let index = head; index < count - tail; index += 1) {
      if (index > head && (index - head) % ITEMS_PER_SLICE === 0) await pause();
      const part = encoder.encode(JSON.stringify(items[index]));
      fresh.push(part);
      length += part.length;
    }
    // A kept run of entries is read with the commas between them, without the separator after it.
    const run = (from: number, to: number) =>
      before!.bytes.subarray(before!.starts[from], before!.starts[to]! - 1);
    const keptHead = head > 0 ? run(0, head) : null;
    const keptTail = tail > 0 ? run(before!.items.length - tail, before!.items.length) : null;
    length +=
      (keptHead?.length ?? 0) - Math.max(head - 1, 0) + (keptTail?.length ?? 0) - Math.max(tail - 1, 0);

    const out = buffer(length);
    const starts = new Uint32Array(count + 1);
    let at = 1;
    out[0] = OPEN;
    const copy = async (bytes: Uint8Array) => {
      for (let from = 0; from < bytes.length; from += BYTES_PER_COPY) {
        if (from > 0) await pause();
        out.set(bytes.subarray(from, from + BYTES_PER_COPY), at + from);
      }
    };
    if (keptHead !== null) {
      starts.set(before!.starts.subarray(0, head));
      await copy(keptHead);
      at += keptHead.length + 1;
      out[at - 1] = COMMA;
    }
    for (const [offset, part] of fresh.entries()) {
      if (offset > 0 && offset % ITEMS_PER_SLICE === 0) await pause();
      starts[head + offset] = at;
      out.set(part, at);
      at += part.length + 1;
      out[at - 1] = COMMA;
    }
    if (keptTail !== null) {
      const shift = at - before!.starts[before!.items.length - tail]!;
      for (let index = count - tail; index < count; index += 1)
        starts[index] = before!.starts[index - count + before!.items.length]! + shift;
      await copy(keptTail);
      at += keptTail.length + 1;
    }
    // The separator after the last entry, or the opening bracket's own place when there is none.
    out[count === 0 ? 1 : at - 1] = CLOSE;
    starts[count] = length;

    if (before !== null) {
      before.bytes.fill(0);
      spare = before.bytes.buffer;
    }
    last = { items, bytes: out, starts };
    return out;
  }

  return {
    write,
    forget() {
      last?.bytes.fill(0);
      last = null;
      spare = null;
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
