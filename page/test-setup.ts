import "@testing-library/jest-dom/vitest";
import { cleanup } from "@testing-library/react";
import { afterEach } from "vitest";

// Testing Library unmounts on its own only when the test functions are globals; here they are not.
afterEach(() => {
  cleanup();
});
