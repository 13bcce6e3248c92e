import { ScreenPlaceholder } from "../ScreenPlaceholder";
import type { ScreenRoute } from "../screenRoute";

export const radarRoutes: ScreenRoute[] = [
  { path: "/radar", element: <ScreenPlaceholder name="Breach Radar" /> },
];
