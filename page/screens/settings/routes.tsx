import type { ScreenRoute } from "../screenRoute";
import { AboutScreen } from "./AboutScreen";
import { SecurityTipsScreen } from "./SecurityTipsScreen";
import { SettingsScreen } from "./SettingsScreen";

export const settingsRoutes: ScreenRoute[] = [
  { path: "/settings", element: <SettingsScreen /> },
  { path: "/settings/security-tips", element: <SecurityTipsScreen /> },
  { path: "/settings/about", element: <AboutScreen /> },
];
