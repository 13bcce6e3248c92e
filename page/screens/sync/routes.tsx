import type { ScreenRoute } from "../screenRoute";
import { SyncScreen } from "./SyncScreen";

export const syncRoutes: ScreenRoute[] = [{ path: "/sync", element: <SyncScreen /> }];
