import type { ScreenRoute } from "../screenRoute";
import { GeneratorScreen } from "./GeneratorScreen";

export const generatorRoutes: ScreenRoute[] = [{ path: "/generator", element: <GeneratorScreen /> }];
