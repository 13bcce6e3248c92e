import { lazyScreen } from "../../components/lazyScreen";
import type { ScreenRoute } from "../screenRoute";

const AboutScreen = lazyScreen(() => import("./AboutScreen").then((m) => m.AboutScreen));
const ExportScreen = lazyScreen(() => import("./ExportScreen").then((m) => m.ExportScreen));
const ImportScreen = lazyScreen(() => import("./ImportScreen").then((m) => m.ImportScreen));
const SecurityTipsScreen = lazyScreen(() => import("./SecurityTipsScreen").then((m) => m.SecurityTipsScreen));
const SettingsScreen = lazyScreen(() => import("./SettingsScreen").then((m) => m.SettingsScreen));

export const settingsRoutes: ScreenRoute[] = [
  { path: "/settings", element: <SettingsScreen /> },
  { path: "/settings/security-tips", element: <SecurityTipsScreen /> },
  { path: "/settings/about", element: <AboutScreen /> },
  { path: "/settings/import", element: <ImportScreen /> },
  { path: "/settings/export", element: <ExportScreen /> },
];
