import { ScreenPlaceholder } from "../ScreenPlaceholder";
import type { ScreenRoute } from "../screenRoute";

export const syncRoutes: ScreenRoute[] = [
  { path: "/sync", element: <ScreenPlaceholder name="Device Sync" /> },
];
