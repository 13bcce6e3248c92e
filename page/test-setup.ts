import "@testing-library/jest-dom/vitest";
import { cleanup } from "@testing-library/preact";
import { options } from "preact";
import { afterEach, beforeAll } from "vitest";
import { prefetchScreens } from "./components/lazyScreen";

// jsdom lays nothing out, so it has no ResizeObserver; an observer that never reports stands in.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
};

// Effects run after the next frame, which Preact awaits with both a frame callback and a timer;
// a timer that fires once jsdom is gone would call its missing cancelAnimationFrame. jsdom paints
// nothing, so the next task will do.
options.requestAnimationFrame = (runEffects) => void setTimeout(runEffects);

// Testing Library unmounts on its own only when the test functions are globals; here they are not.
afterEach(() => {
  cleanup();
});

// The page fetches every screen's chunk while the locked screen shows, long before any screen
// opens; so do the tests, once the test file has declared the screens it renders.
beforeAll(() => prefetchScreens());
