import { lazyScreen } from "../../components/lazyScreen";
import type { ScreenRoute } from "../screenRoute";

const GeneratorScreen = lazyScreen(() => import("./GeneratorScreen").then((m) => m.GeneratorScreen));

export const generatorRoutes: ScreenRoute[] = [{ path: "/generator", element: <GeneratorScreen /> }];
