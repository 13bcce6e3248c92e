import { renderToString } from "react-dom/server";
import { appElement } from "./appElement";

/**
 * The locked screen as static markup for the entry document's root, rendered by the build: the
 * engine paints it at its first layout, before the script module has even been fetched.
 */
export function prerenderLockedScreen(): string {
  return renderToString(appElement);
}
