import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

export default defineConfig({
  root: "page",
  publicDir: "../resources/public",
  plugins: [react(), tailwindcss()],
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
});
