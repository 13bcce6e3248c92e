import { ScreenPlaceholder } from "../ScreenPlaceholder";
import type { ScreenRoute } from "../screenRoute";

export const settingsRoutes: ScreenRoute[] = [
  { path: "/settings", element: <ScreenPlaceholder name="Settings" /> },
  { path: "/settings/security-tips", element: <ScreenPlaceholder name="Security Tips" /> },
  { path: "/settings/about", element: <ScreenPlaceholder name="About" /> },
];
