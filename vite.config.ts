import path from "node:path";
import { createServer, type Plugin } from "vite";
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
 * service), nothing else. Preact and motion set styles through the DOM, which the policy does not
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
 * The page is written against React's API and runs on Preact's implementation of it: the code
 * that hydrates the locked screen is about 100 KB, against 290 KB with React's own
 * renderer. The router imports `useOptimistic` for its data router, which Preact lacks;
 * `compat/react.js` adds it. The tests run on the same runtime as the app.
 */
const REACT_ON_PREACT = [
  { find: /^react$/, replacement: path.resolve(import.meta.dirname, "page/compat/react.js") },
  { find: /^react\/(jsx-(dev-)?runtime)$/, replacement: "preact/$1" },
  { find: /^react-dom(\/client)?$/, replacement: "preact/compat$1" },
  { find: /^react-dom\/server$/, replacement: "preact-render-to-string" },
];

/** Node modules that libraries reach for only outside a browser: nothing of them ships with the page. */
const NODE_FALLBACKS = [/^crypto$/, /^@xmldom\/xmldom$/].map((find) => ({
  find,
  replacement: path.resolve(import.meta.dirname, "page/compat/nodeFallback.js"),
}));

/**
 * For the page's code run under Node (the prerender and the tests): libraries that import React
 * go through the transform too, so that they meet Preact as well; and the icons, which Node would
 * take from a CommonJS build whose require() no alias reaches, come from their ES modules.
 */
const UNDER_NODE = {
  resolve: {
    alias: [
      ...REACT_ON_PREACT,
      {
        find: /^lucide-react$/,
        replacement: path.resolve(import.meta.dirname, "node_modules/lucide-react/dist/esm/lucide-react.mjs"),
      },
    ],
  },
  ssr: { noExternal: [/react-router/, /zustand/, /motion/, /lucide-react/, /@testing-library/] },
};

/** Runs one of the page's modules under Node, with the page's build settings. */
async function loadUnderNode<Module>(file: string, define: Record<string, string>): Promise<Module> {
  const server = await createServer({
    configFile: false,
    root: import.meta.dirname,
    logLevel: "warn",
    appType: "custom",
    // One load needs no file watcher, which would walk build/ as well, where the Windows tests'
    // Wine prefix links its drive Z: to the whole file system.
    server: { middlewareMode: true, hmr: false, ws: false, watch: null },
    plugins: [react()],
    define,
    ...UNDER_NODE,
  });
  try {
    return (await server.ssrLoadModule(path.resolve(import.meta.dirname, file))) as Module;
  } finally {
    await server.close();
  }
}

/**
 * Renders the locked screen into the entry document's root with the page's own components, so
 * the engine paints it before the page's code runs; that code then hydrates those nodes. The
 * policy above refuses inline styles and scripts, which static markup would carry past the
 * renderer: any there stops the build instead of painting differently from the hydrated screen.
 */
function prerenderLockedScreen(define: Record<string, string>): Plugin {
  return {
    name: "lockwell-prerender-locked-screen",
    transformIndexHtml: {
      order: "post",
      async handler(html) {
        const module = await loadUnderNode<{ prerenderLockedScreen: () => string }>(
          "page/prerender.tsx",
          define,
        );
        const markup = module.prerenderLockedScreen();
        if (/\sstyle=|<script/i.test(markup))
          throw new Error("the locked screen's markup needs inline styles or scripts");
        const root = '<div id="root"></div>';
        if (!html.includes(root)) throw new Error("the entry document has no empty root to fill");
        return html.replace(root, `<div id="root">${markup}</div>`);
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
    resolve: { alias: [...REACT_ON_PREACT, ...NODE_FALLBACKS] },
    build: {
      outDir: "../build/page-dist",
      emptyOutDir: true,
      // The host serves these files from memory: no preload hints, and no polyfill for them.
      modulePreload: false,
      assetsInlineLimit: 0,
      chunkSizeWarningLimit: 2048,
      // Code splitting stays on: every screen behind the lock is a chunk of its own, fetched right
      // after the first paint. The entry module itself only imports the chunk that takes over the
      // locked screen, once the first frame is out.
    },
    test: {
      root: ".",
      include: ["page/**/*.test.{ts,tsx}"],
      environment: "jsdom",
      // Component tests type key by key through user-event; on a loaded two-core machine a few
      // of them take longer than the default five seconds without anything being wrong.
      testTimeout: 30000,
      setupFiles: ["page/test-setup.ts"],
      server: { deps: { inline: UNDER_NODE.ssr.noExternal } },
      alias: UNDER_NODE.resolve.alias,
    },
  };
});
