import { nextTask } from "../nextTask";
import { pacer } from "../pacer";

// Work on a whole vault, cut into slices of well under a millisecond, so that input and painting
// get their turn while a vault of thousands of entries is being written.

const ITEMS_PER_SLICE = 250;
const OPEN = 0x5b; // [
const COMMA = 0x2c;
const CLOSE = 0x5d; // ]

/**
 * The UTF-8 bytes of the JSON array of `items`, each element's bytes given by `json`, asked for
 * `ITEMS_PER_SLICE` elements at a time, giving way between them as `pacer` decides. They are written
 * into the bytes that `allocate` gives for their length.
 */
export async function jsonBytesInSlices<T>(
  items: readonly T[],
  json: (item: T) => Uint8Array,
  allocate: (length: number) => Uint8Array<ArrayBuffer> = (length) => new Uint8Array(length),
): Promise<Uint8Array<ArrayBuffer>> {
  // The change that asked for the write is still running its own task.
  await nextTask();
  const pause = pacer();
  const parts: Uint8Array[] = [];
  let length = items.length === 0 ? 2 : items.length + 1;
  for (const [index, item] of items.entries()) {
    if (index > 0 && index % ITEMS_PER_SLICE === 0) await pause();
    const part = json(item);
    parts.push(part);
    length += part.length;
  }
  // Writing megabytes into a fresh buffer is slow where every page of it is touched for the first
  // time, so the copying gives way too.
  const out = allocate(length);
  out[0] = OPEN;
  let at = 1;
  for (const [index, part] of parts.entries()) {
    if (index > 0 && index % ITEMS_PER_SLICE === 0) await pause();
    if (index > 0) out[at++] = COMMA;
    out.set(part, at);
    at += part.length;
  }
  out[at] = CLOSE;
  return out;
}
