import { ScreenPlaceholder } from "../ScreenPlaceholder";
import type { ScreenRoute } from "../screenRoute";

export const generatorRoutes: ScreenRoute[] = [
  { path: "/generator", element: <ScreenPlaceholder name="Generator" /> },
];
