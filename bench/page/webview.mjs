// The page benchmarks inside the real web view: the same modules as in Node, bundled and run in
// the app's own page through WebDriver.
import { rolldown } from "rolldown";
import { launchApp, makeDataHome, startDisplay } from "../../tests/e2e/harness.js";

const WHERE = "WebKitGTK web view";
// Each module's bundle defines `bench`; the expression resolves with its table.
const BENCHES = [
  [
    "bench/page/cryptoBench.ts",
    `bench.runCryptoBench().then((rows) => bench.formatBenchTable(rows, "${WHERE}"))`,
  ],
  ["bench/page/mergeBench.ts", `Promise.resolve(bench.formatMergeTable(bench.runMergeBench(), "${WHERE}"))`],
];

async function bundle(input) {
  const build = await rolldown({ input, logLevel: "silent" });
  const { output } = await build.generate({ format: "iife", name: "bench" });
  return output[0].code;
}

const screen = await startDisplay();
const data = makeDataHome();
const app = await launchApp({ display: screen.display, dataHome: data.dir });
try {
  await app.driver.manage().setTimeouts({ script: 600000 });
  for (const [input, table] of BENCHES) {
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
