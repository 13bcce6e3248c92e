import "@testing-library/jest-dom/vitest";
import { cleanup } from "@testing-library/react";
import { afterEach, beforeAll } from "vitest";
import { prefetchScreens } from "./components/lazyScreen";

// jsdom lays nothing out, so it has no ResizeObserver; an observer that never reports stands in.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
};

// Testing Library unmounts on its own only when the test functions are globals; here they are not.
afterEach(() => {
  cleanup();
});

// The page fetches every screen's chunk while the locked screen shows, long before any screen
// opens; so do the tests, once the test file has declared the screens it renders.
beforeAll(() => prefetchScreens());
