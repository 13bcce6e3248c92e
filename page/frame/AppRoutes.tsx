import { Suspense } from "react";
import { Navigate, Route, Routes } from "react-router";
import { cardRoutes } from "../screens/cards/routes";
import { generatorRoutes } from "../screens/generator/routes";
import { loginRoutes } from "../screens/logins/routes";
import { radarRoutes } from "../screens/radar/routes";
import { settingsRoutes } from "../screens/settings/routes";
import { syncRoutes } from "../screens/sync/routes";

// Paths match without regard to case (the router's default).
const SCREENS = [
  ...loginRoutes,
  ...cardRoutes,
  ...generatorRoutes,
  ...radarRoutes,
  ...settingsRoutes,
  ...syncRoutes,
];

/**
 * The screen of the current path; an unknown path leaves the content area empty. Screens come
 * from chunks fetched at start; one still on its way (only ever on an instant unlock) leaves the
 * content area empty for that moment.
 */
export function AppRoutes() {
  return (
    <Suspense fallback={null}>
      <Routes>
        <Route path="/" element={<Navigate to="/vault" replace />} />
        {SCREENS.map(({ path, element }) => (
          <Route key={path} path={path} element={element} />
        ))}
        <Route path="*" element={null} />
      </Routes>
    </Suspense>
  );
}
