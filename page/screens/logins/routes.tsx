import { lazyScreen } from "../../components/lazyScreen";
import type { ScreenRoute } from "../screenRoute";

const AddPasswordScreen = lazyScreen(() => import("./AddPasswordScreen").then((m) => m.AddPasswordScreen));
const EditPasswordScreen = lazyScreen(() => import("./EditPasswordScreen").then((m) => m.EditPasswordScreen));
const PasswordDetailScreen = lazyScreen(() =>
  import("./PasswordDetailScreen").then((m) => m.PasswordDetailScreen),
);
const VaultScreen = lazyScreen(() => import("./VaultScreen").then((m) => m.VaultScreen));

export const loginRoutes: ScreenRoute[] = [
  { path: "/vault", element: <VaultScreen /> },
  { path: "/add-password", element: <AddPasswordScreen /> },
  { path: "/view-password/:id", element: <PasswordDetailScreen /> },
  { path: "/edit-password/:id", element: <EditPasswordScreen /> },
];
