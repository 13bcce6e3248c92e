// The page benchmarks inside the real web view: the same modules as in Node, bundled and run in
// the app's own page through WebDriver.
import path from "node:path";
import { rolldown } from "rolldown";
import { launchApp, makeDataHome, startDisplay } from "../../tests/e2e/harness.js";

const WHERE = "WebKitGTK web view";
const NODE_FALLBACK = path.resolve("page/compat/nodeFallback.js");
// Each module's bundle defines `bench`; the expression resolves with its table.
const BENCHES = [
  [
    "bench/page/cryptoBench.ts",
    `bench.runCryptoBench().then((rows) => bench.formatBenchTable(rows, "${WHERE}"))`,
  ],
  ["bench/page/mergeBench.ts", `Promise.resolve(bench.formatMergeTable(bench.runMergeBench(), "${WHERE}"))`],
  ["bench/page/previewBench.ts", `bench.runPreviewBench("${WHERE}")`],
  ["bench/page/kdbxBench.ts", `bench.runKdbxBench("${WHERE}")`],
];
// `node bench/page/webview.mjs kdbx` runs only the modules whose path holds "kdbx".
const only = process.argv[2] ?? "";

async function bundle(input) {
  const build = await rolldown({
    input,
    logLevel: "silent",
    // As the page's build has them: no Node module ships with the page, and an import never asks
    // for a favicon.
    resolve: { alias: { crypto: NODE_FALLBACK, "@xmldom/xmldom": NODE_FALLBACK } },
    transform: { define: { __LOCKWELL_FAVICON_SERVICE__: JSON.stringify("http://127.0.0.1:9") } },
  });
  const { output } = await build.generate({ format: "iife", name: "bench" });
  return output[0].code;
}

const screen = await startDisplay();
const data = makeDataHome();
const app = await launchApp({ display: screen.display, dataHome: data.dir });
try {
  await app.driver.manage().setTimeouts({ script: 600000 });
  for (const [input, table] of BENCHES.filter(([input]) => input.includes(only))) {
    const result = await app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       ${await bundle(input)}
       ${table}.then(done, (e) => done("failed: " + e));`,
    );
    console.log(`${result}\n`);
  }
} finally {
  await app.quit();
  await screen.stop();
  data.remove();
}
