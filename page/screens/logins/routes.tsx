import { ScreenPlaceholder } from "../ScreenPlaceholder";
import type { ScreenRoute } from "../screenRoute";

export const loginRoutes: ScreenRoute[] = [
  { path: "/vault", element: <ScreenPlaceholder name="Vault" /> },
  { path: "/add-password", element: <ScreenPlaceholder name="Add Password" /> },
  { path: "/view-password/:id", element: <ScreenPlaceholder name="View Password" /> },
  { path: "/edit-password/:id", element: <ScreenPlaceholder name="Edit Password" /> },
];
