import { lazyScreen } from "../../components/lazyScreen";
import type { ScreenRoute } from "../screenRoute";

const RadarScreen = lazyScreen(() => import("./RadarScreen").then((m) => m.RadarScreen));

export const radarRoutes: ScreenRoute[] = [{ path: "/radar", element: <RadarScreen /> }];
