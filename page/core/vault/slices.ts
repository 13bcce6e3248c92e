import { nextTask } from "../nextTask";
import { pacer } from "../pacer";
import { concatBytes } from "./bytes";

// Work on a whole vault, cut into slices of well under a millisecond, so that input and painting
// get their turn while a vault of thousands of entries is being written.

const ITEMS_PER_SLICE = 250;
const encoder = new TextEncoder();

/**
 * The UTF-8 bytes of the JSON array of `items`, each element written by `json`, made
 * `ITEMS_PER_SLICE` elements at a time, giving way between them as `pacer` decides.
 */
export async function jsonBytesInSlices<T>(
  items: readonly T[],
  json: (item: T) => string,
): Promise<Uint8Array<ArrayBuffer>> {
  const parts: Uint8Array[] = [];
  // The change that asked for the write is still running its own task.
  await nextTask();
  const pause = pacer();
  for (let start = 0; start < items.length; start += ITEMS_PER_SLICE) {
    if (start > 0) await pause();
    const elements = items
      .slice(start, start + ITEMS_PER_SLICE)
      .map(json)
      .join(",");
    parts.push(encoder.encode(start === 0 ? elements : `,${elements}`));
  }
  return concatBytes(encoder.encode("["), ...parts, encoder.encode("]"));
}
