import { lazyScreen } from "../../components/lazyScreen";
import type { ScreenRoute } from "../screenRoute";

const SyncScreen = lazyScreen(() => import("./SyncScreen").then((m) => m.SyncScreen));

export const syncRoutes: ScreenRoute[] = [{ path: "/sync", element: <SyncScreen /> }];
