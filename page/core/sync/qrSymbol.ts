import { create } from "qrcode";

/** A QR symbol as one SVG path in module units, with no quiet zone of its own. */
export interface QrSymbol {
  /** Modules per side. */
  size: number;
  /** The dark modules, one rectangle per run of dark modules in a row. */
  path: string;
}

/**
 * Encodes the text as UTF-8 bytes at error-correction level H in the smallest version that holds
 * them; the encoder picks the mask by the standard's penalty rule. Byte mode is forced so that a
 * phone reads back exactly the text shown, digits and all.
 */
export function qrSymbol(text: string): QrSymbol {
  const { modules } = create([{ mode: "byte", data: new TextEncoder().encode(text) }], {
    errorCorrectionLevel: "H",
  });
  const { size } = modules;
  let path = "";
  for (let row = 0; row < size; row++) {
    let col = 0;
    while (col < size) {
      if (!modules.get(row, col)) {
        col += 1;
        continue;
      }
      const start = col;
      while (col < size && modules.get(row, col)) col += 1;
      path += `M${start} ${row}h${col - start}v1h${start - col}z`;
    }
  }
  return { size, path };
}
