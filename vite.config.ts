import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

// The favicon and breach range services are build settings: CMake hands them over in these
// variables. Page tests run without CMake and get the addresses of the loopback fakes.
const TEST_ADDRESSES: Record<string, string> = {
  LOCKWELL_FAVICON_SERVICE: "http://127.0.0.1:47802",
  LOCKWELL_BREACH_SERVICE: "http://127.0.0.1:47801",
};

/** The setting as an origin ("https://example.org"); anything else stops the build. */
function serviceAddress(name: string, mode: string): string {
  const value = process.env[name] || (mode === "test" ? TEST_ADDRESSES[name] : undefined);
  if (!value) throw new Error(`${name} is not set: build the page through CMake`);
  const url = URL.parse(value);
  // Only scheme, host and port: paths, queries or credentials here would be a typo or worse.
  if (!url || !["http:", "https:"].includes(url.protocol) || url.href !== `${url.origin}/`) {
    throw new Error(`${name} must be an http or https origin such as https://example.org, not "${value}"`);
  }
  return url.origin;
}

export default defineConfig(({ mode }) => ({
  root: "page",
  publicDir: "../resources/public",
  plugins: [react(), tailwindcss()],
  define: {
    __LOCKWELL_FAVICON_SERVICE__: JSON.stringify(serviceAddress("LOCKWELL_FAVICON_SERVICE", mode)),
    __LOCKWELL_BREACH_SERVICE__: JSON.stringify(serviceAddress("LOCKWELL_BREACH_SERVICE", mode)),
  },
  build: {
    outDir: "../build/page-dist",
    emptyOutDir: true,
    // The host serves these files from memory; one module and one style sheet keep the table small.
    modulePreload: false,
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 2048,
    // One script module: lazily loaded chunks would only add round trips to the host at start.
    rolldownOptions: { output: { codeSplitting: false } },
  },
  test: {
    root: ".",
    include: ["page/**/*.test.{ts,tsx}"],
    environment: "jsdom",
    setupFiles: ["page/test-setup.ts"],
  },
}));
