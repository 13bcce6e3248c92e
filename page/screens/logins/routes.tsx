import type { ScreenRoute } from "../screenRoute";
import { AddPasswordScreen } from "./AddPasswordScreen";
import { EditPasswordScreen } from "./EditPasswordScreen";
import { PasswordDetailScreen } from "./PasswordDetailScreen";
import { VaultScreen } from "./VaultScreen";

export const loginRoutes: ScreenRoute[] = [
  { path: "/vault", element: <VaultScreen /> },
  { path: "/add-password", element: <AddPasswordScreen /> },
  { path: "/view-password/:id", element: <PasswordDetailScreen /> },
  { path: "/edit-password/:id", element: <EditPasswordScreen /> },
];
