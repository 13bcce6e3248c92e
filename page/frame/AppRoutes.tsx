import { Navigate, Route, Routes } from "react-router";
import { ScreenPlaceholder } from "../screens/ScreenPlaceholder";

// Paths match without regard to case (the router's default). Screens still to be built hold
// their place with a named placeholder.
const SCREENS: [path: string, name: string][] = [
  ["/vault", "Vault"],
  ["/wallet", "Digital Wallet"],
  ["/generator", "Generator"],
  ["/radar", "Breach Radar"],
  ["/settings", "Settings"],
  ["/add-password", "Add Password"],
  ["/view-password/:id", "View Password"],
  ["/edit-password/:id", "Edit Password"],
  ["/add-card", "Add Card"],
  ["/view-card/:id", "View Card"],
  ["/edit-card/:id", "Edit Card"],
  ["/settings/security-tips", "Security Tips"],
  ["/settings/about", "About"],
  ["/sync", "Device Sync"],
];

/** The screen of the current path; an unknown path leaves the content area empty. */
export function AppRoutes() {
  return (
    <Routes>
      <Route path="/" element={<Navigate to="/vault" replace />} />
      {SCREENS.map(([path, name]) => (
        <Route key={path} path={path} element={<ScreenPlaceholder name={name} />} />
      ))}
      <Route path="*" element={null} />
    </Routes>
  );
}
