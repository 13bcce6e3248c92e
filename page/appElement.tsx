import { StrictMode } from "react";
import { AppRoot } from "./frame/AppRoot";

/**
 * What the entry document shows and the page then takes over: the build renders it into the
 * document's root, and the page hydrates the same tree. One element for both, so they can't drift.
 */
export const appElement = (
  <StrictMode>
    <AppRoot />
  </StrictMode>
);
