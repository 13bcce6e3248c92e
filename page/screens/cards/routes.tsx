import type { ScreenRoute } from "../screenRoute";
import { AddCardScreen } from "./AddCardScreen";
import { CardDetailScreen } from "./CardDetailScreen";
import { EditCardScreen } from "./EditCardScreen";
import { WalletScreen } from "./WalletScreen";

export const cardRoutes: ScreenRoute[] = [
  { path: "/wallet", element: <WalletScreen /> },
  { path: "/add-card", element: <AddCardScreen /> },
  { path: "/view-card/:id", element: <CardDetailScreen /> },
  { path: "/edit-card/:id", element: <EditCardScreen /> },
];
