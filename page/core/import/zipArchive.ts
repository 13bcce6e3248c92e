import { unzipSync } from "fflate";

const ZIP_SIGNATURE = [0x50, 0x4b, 0x03, 0x04];

// Far above any export's data file, far below what a small archive built to expand could claim.
const MAX_FILE_BYTES = 256 * 1024 * 1024;

export const isZip = (bytes: Uint8Array) => ZIP_SIGNATURE.every((byte, i) => bytes[i] === byte);

/** Why an archive gave no files: fflate could not read it whole, or a wanted file is over 256 MiB. */
export type UnzipFailure = "damaged" | "too large";

/** The archive's files whose path `wanted` accepts, by path. */
export function unzip(
  bytes: Uint8Array,
  wanted: (path: string) => boolean,
): Record<string, Uint8Array> | UnzipFailure {
  let tooLarge = false;
  try {
    const files = unzipSync(bytes, {
      filter(file) {
        if (!wanted(file.name)) return false;
        tooLarge ||= file.originalSize > MAX_FILE_BYTES;
        return !tooLarge;
      },
    });
    return tooLarge ? "too large" : files;
  } catch {
    return "damaged";
  }
}
