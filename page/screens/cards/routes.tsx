import { lazyScreen } from "../../components/lazyScreen";
import type { ScreenRoute } from "../screenRoute";

const AddCardScreen = lazyScreen(() => import("./AddCardScreen").then((m) => m.AddCardScreen));
const CardDetailScreen = lazyScreen(() => import("./CardDetailScreen").then((m) => m.CardDetailScreen));
const EditCardScreen = lazyScreen(() => import("./EditCardScreen").then((m) => m.EditCardScreen));
const WalletScreen = lazyScreen(() => import("./WalletScreen").then((m) => m.WalletScreen));

export const cardRoutes: ScreenRoute[] = [
  { path: "/wallet", element: <WalletScreen /> },
  { path: "/add-card", element: <AddCardScreen /> },
  { path: "/view-card/:id", element: <CardDetailScreen /> },
  { path: "/edit-card/:id", element: <EditCardScreen /> },
];
