import { create } from "qrcode";
import { describe, expect, it } from "vitest";
import { qrSymbol } from "./qrSymbol";

/** The dark cells a path of qrSymbol's form covers, as "row,col". */
function cellsOf(path: string): Set<string> {
  const cells = new Set<string>();
  for (const [, col, row, run] of path.matchAll(/M(\d+) (\d+)h(\d+)v1h-\d+z/g))
    for (let i = 0; i < Number(run); i++) cells.add(`${row},${Number(col) + i}`);
  return cells;
}

describe("qrSymbol", () => {
  // Byte capacities at level H: version 1 holds 7 bytes, 2 holds 14, 3 holds 24, 4 holds 34. Digits
  // would fit far smaller symbols in numeric mode, so these sizes also show that byte mode is used.
  it.each([
    ["1234567", 21],
    ["12345678", 25],
    ["http://192.168.100.20:8080", 33],
    ["http://10.0.0.2:8080", 29],
    ["123456789012345678901234", 29],
    ["1234567890123456789012345", 33],
    ["é".repeat(4), 25],
  ])("%s takes a %i-module symbol", (text, size) => {
    expect(qrSymbol(text).size).toBe(size);
  });

  it("draws exactly the encoder's dark modules, starting at the corner with no quiet zone", () => {
    const text = "http://192.0.2.2:8080";
    const { modules } = create([{ mode: "byte", data: new TextEncoder().encode(text) }], {
      errorCorrectionLevel: "H",
    });
    const dark = new Set<string>();
    for (let row = 0; row < modules.size; row++)
      for (let col = 0; col < modules.size; col++) if (modules.get(row, col)) dark.add(`${row},${col}`);

    const { path } = qrSymbol(text);
    expect(cellsOf(path)).toEqual(dark);
    // The top row of the finder pattern in the top-left corner.
    expect(path.startsWith("M0 0h7v1h-7z")).toBe(true);
  });
});
