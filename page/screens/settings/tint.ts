import type { CSSProperties } from "react";

/** An icon tile in `colour`: the icon at full strength on the colour at 20 %. */
export function tintedTile(colour: string): CSSProperties {
  // color-mix rather than a hex alpha suffix, so theme variables such as var(--danger) work too.
  return { backgroundColor: `color-mix(in srgb, ${colour} 20%, transparent)`, color: colour };
}
