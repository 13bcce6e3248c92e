import { hydrateRoot } from "react-dom/client";
import { afterNextFrame } from "./core/afterNextFrame";
import { appElement } from "./appElement";
import { prefetchScreens } from "./components/lazyScreen";

// The page takes over the nodes of the prerendered locked screen.
hydrateRoot(document.getElementById("root")!, appElement);
// Once the next frame is out, the screens behind the lock arrive while the user types.
afterNextFrame(() => void prefetchScreens());
