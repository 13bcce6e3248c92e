// The real app in a real window over a store holding a large vault, for the benchmarks that need
// one: makes the vault, starts the display, the loopback fakes and the app, hands the app to the
// measuring code and prints the rows it gives back as a markdown table.
import { rolldown } from "rolldown";
import { startFakeServices } from "../tests/e2e/fakeServices.js";
import { launchApp, makeDataHome, startDisplay } from "../tests/e2e/harness.js";
import { writeVaultFile } from "../tests/e2e/vaultFile.js";

export const PASSWORD = "correct horse battery staple";
export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** Logins shaped as the editor writes them, from the crypto benchmark's generator. */
async function makeVault(logins) {
  const bundle = await rolldown({ input: "bench/page/cryptoBench.ts", logLevel: "silent" });
  const { output } = await bundle.generate({ format: "esm" });
  const module = await import(`data:text/javascript,${encodeURIComponent(output[0].code)}`);
  return module.makeVault(logins);
}

/**
 * Runs `measure(app, dataHome)` against the app started over a vault of `logins` logins, with
 * the extra command-line `args` given as a function of the data home; `measure` gives the rows.
 */
export async function benchLargeVault({ logins, args = () => [] }, measure) {
  const data = makeDataHome();
  const fakes = await startFakeServices();
  const screen = await startDisplay();
  let rows;
  try {
    writeVaultFile(data.dir, {
      email: "ana@example.org",
      password: PASSWORD,
      items: await makeVault(logins),
    });
    const app = await launchApp({
      display: screen.display,
      dataHome: data.dir,
      args: ["--automation", ...args(data.dir)],
    });
    try {
      rows = await measure(app, data.dir);
    } finally {
      await app.quit();
    }
  } finally {
    await screen.stop();
    await fakes.stop();
    data.remove();
  }
  console.log("| measure | result | target |\n|---|---|---|");
  for (const [name, result, target] of rows) console.log(`| ${name} | ${result} | ${target} |`);
}
