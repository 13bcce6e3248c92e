import { hydrateRoot } from "react-dom/client";
import { appElement } from "./appElement";
import { prefetchScreens } from "./components/lazyScreen";
import "./index.css";

// The entry document already shows the locked screen; the page takes over its nodes.
hydrateRoot(document.getElementById("root")!, appElement);
// Once the next frame is out, the screens behind the lock arrive while the user types.
requestAnimationFrame(() => setTimeout(() => void prefetchScreens()));
