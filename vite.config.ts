import path from "node:path";
import { runnerImport, type Plugin } from "vite";
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

// The favicon service is a build setting: CMake hands it over in this variable. Page tests run
// without CMake and get the address of the loopback fake.
const TEST_ADDRESSES: Record<string, string> = {
  LOCKWELL_FAVICON_SERVICE: "http://127.0.0.1:47802",
};

/** The setting as an origin ("https://example.org"); anything else stops the build. */
function serviceAddress(name: string, mode: string): string {
  const value = process.env[name] || (mode === "test" ? TEST_ADDRESSES[name] : undefined);
  if (!value) throw new Error(`${name} is not set: build the page through CMake`);
  const url = URL.parse(value);
  // Only scheme, host and port: the value also goes into the content security policy.
  if (!url || !["http:", "https:"].includes(url.protocol) || url.href !== `${url.origin}/`) {
    throw new Error(`${name} must be an http or https origin such as https://example.org, not "${value}"`);
  }
  return url.origin;
}

/**
 * The entry document's policy, first in its head: scripts and styles from the page itself, images
 * also from the favicon service, connections to the page only (the host asks the breach range
 * service), nothing else. React and motion set styles through the DOM, which the policy does not
 * govern, so no inline styles.
 */
function contentSecurityPolicy(favicons: string): Plugin {
  const policy = [
    "default-src 'none'",
    "script-src 'self'",
    "style-src 'self'",
    "font-src 'self'",
    `img-src 'self' data: ${favicons}`,
    "connect-src 'self'",
    "base-uri 'none'",
    "form-action 'self'",
  ].join("; ");
  return {
    name: "lockwell-content-security-policy",
    transformIndexHtml: () => [
      {
        tag: "meta",
        attrs: { "http-equiv": "Content-Security-Policy", content: policy },
        injectTo: "head-prepend",
      },
    ],
  };
}

/**
 * Renders the locked screen into the entry document's root with the page's own components, so
 * the engine paints it before the script module runs; the module then hydrates those nodes. The
 * policy above refuses inline styles and scripts, which static markup would carry past React: any
 * there stops the build instead of painting differently from the hydrated screen.
 */
function prerenderLockedScreen(define: Record<string, string>): Plugin {
  return {
    name: "lockwell-prerender-locked-screen",
    transformIndexHtml: {
      order: "post",
      async handler(html) {
        const { module } = await runnerImport<{ prerenderLockedScreen: () => string }>(
          path.resolve(import.meta.dirname, "page/prerender.tsx"),
          { plugins: [react()], define, logLevel: "warn" },
        );
        // React puts its resource hints (the logo's preload) first; they belong in the head, where
        // the logo's fetch starts beside the style sheet's.
        const rendered = module.prerenderLockedScreen();
        const hints = rendered.match(/^(?:<link [^>]*>)*/)![0];
        const markup = rendered.slice(hints.length);
        if (/\sstyle=|<script/i.test(markup))
          throw new Error("the locked screen's markup needs inline styles or scripts");
        const root = '<div id="root"></div>';
        if (!html.includes(root)) throw new Error("the entry document has no empty root to fill");
        return html.replace("</head>", `${hints}</head>`).replace(root, `<div id="root">${markup}</div>`);
      },
    },
  };
}

export default defineConfig(({ mode }) => {
  const favicons = serviceAddress("LOCKWELL_FAVICON_SERVICE", mode);
  const define = { __LOCKWELL_FAVICON_SERVICE__: JSON.stringify(favicons) };
  return {
    root: "page",
    publicDir: "../resources/public",
    plugins: [react(), tailwindcss(), contentSecurityPolicy(favicons), prerenderLockedScreen(define)],
    define,
    build: {
      outDir: "../build/page-dist",
      emptyOutDir: true,
      // The host serves these files from memory: no preload hints, and no polyfill for them.
      modulePreload: false,
      assetsInlineLimit: 0,
      chunkSizeWarningLimit: 2048,
      // Code splitting stays on: every screen behind the lock is a chunk of its own, fetched right
      // after the first paint, so the entry module holds only the locked screen and its takeover.
    },
    test: {
      root: ".",
      include: ["page/**/*.test.{ts,tsx}"],
      environment: "jsdom",
      // Component tests type key by key through user-event; on a loaded two-core machine a few
      // of them take longer than the default five seconds without anything being wrong.
      testTimeout: 30000,
      setupFiles: ["page/test-setup.ts"],
    },
  };
});
