import { lazyScreen } from "../../components/lazyScreen";
import type { ScreenRoute } from "../screenRoute";

const AboutScreen = lazyScreen(() => import("./AboutScreen").then((m) => m.AboutScreen));
const SecurityTipsScreen = lazyScreen(() => import("./SecurityTipsScreen").then((m) => m.SecurityTipsScreen));
const SettingsScreen = lazyScreen(() => import("./SettingsScreen").then((m) => m.SettingsScreen));

export const settingsRoutes: ScreenRoute[] = [
  { path: "/settings", element: <SettingsScreen /> },
  { path: "/settings/security-tips", element: <SecurityTipsScreen /> },
  { path: "/settings/about", element: <AboutScreen /> },
];
