import { ScreenPlaceholder } from "../ScreenPlaceholder";
import type { ScreenRoute } from "../screenRoute";

export const cardRoutes: ScreenRoute[] = [
  { path: "/wallet", element: <ScreenPlaceholder name="Digital Wallet" /> },
  { path: "/add-card", element: <ScreenPlaceholder name="Add Card" /> },
  { path: "/view-card/:id", element: <ScreenPlaceholder name="View Card" /> },
  { path: "/edit-card/:id", element: <ScreenPlaceholder name="Edit Card" /> },
];
