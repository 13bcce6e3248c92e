import type { ReactElement } from "react";

/** One route of a screen area; each area lists its own, so areas never edit a shared table. */
export interface ScreenRoute {
  path: string;
  element: ReactElement;
}
