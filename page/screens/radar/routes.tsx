import type { ScreenRoute } from "../screenRoute";
import { RadarScreen } from "./RadarScreen";

export const radarRoutes: ScreenRoute[] = [{ path: "/radar", element: <RadarScreen /> }];
