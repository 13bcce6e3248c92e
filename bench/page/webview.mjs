// The vault cryptography benchmark inside the real web view: the same module as in Node, bundled
// and run in the app's own page through WebDriver.
import { rolldown } from "rolldown";
import { launchApp, makeDataHome, startDisplay } from "../../tests/e2e/harness.js";

const bundle = await rolldown({ input: "bench/page/cryptoBench.ts", logLevel: "silent" });
const { output } = await bundle.generate({ format: "iife", name: "cryptoBench" });
const code = output[0].code;

const screen = await startDisplay();
const data = makeDataHome();
const app = await launchApp({ display: screen.display, dataHome: data.dir });
try {
  await app.driver.manage().setTimeouts({ script: 600000 });
  const table = await app.driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     ${code}
     cryptoBench.runCryptoBench().then((rows) => done(cryptoBench.formatBenchTable(rows, "WebKitGTK web view")),
       (e) => done("failed: " + e));`,
  );
  console.log(table);
} finally {
  await app.quit();
  await screen.stop();
  data.remove();
}
