// The real app under Xvfb: start-up to first paint, memory of all its processes, binary size,
// bridge round trips. Prints a markdown table; asserts nothing.
import { execFile, execFileSync, spawn } from "node:child_process";
import { promisify } from "node:util";
import { readFileSync, readdirSync, statSync, copyFileSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { binary, launchApp, makeDataHome, sleep, startDisplay } from "../tests/e2e/harness.js";

const run = promisify(execFile);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function processTree(root) {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      parents.set(Number(entry), ppid);
    } catch {
      // gone meanwhile
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++)
    for (const [pid, ppid] of parents) if (ppid === tree[i]) tree.push(pid);
  return tree;
}

function memoryKiB(pids) {
  let pss = 0;
  let rss = 0;
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      pss += Number(rollup.match(/^Pss:\s+(\d+)/m)[1]);
      rss += Number(rollup.match(/^Rss:\s+(\d+)/m)[1]);
    } catch {
      // gone meanwhile
    }
  }
  return { pss, rss };
}

// Without automation (which holds the first load until a WebDriver session attaches): start the
// binary and poll its window until the page's black background is on screen, left of the
// account card that fills the middle.
async function timeToFirstPaint(display) {
  const data = makeDataHome();
  const env = { ...process.env, DISPLAY: display, XDG_DATA_HOME: data.dir };
  const started = performance.now();
  const app = spawn(binary, [], { env, stdio: "ignore" });
  try {
    const { stdout } = await run(
      "xdotool",
      ["search", "--sync", "--onlyvisible", "--name", "^lockwell-desktop$"],
      {
        env,
      },
    );
    const id = stdout.trim().split("\n").pop();
    for (;;) {
      const pixel = await run("import", ["-window", id, "-crop", "1x1+20+400", "txt:-"], { env });
      if (pixel.stdout.includes("#000000")) return performance.now() - started;
      if (performance.now() - started > 20000) throw new Error("the page never painted");
    }
  } finally {
    app.kill();
    await new Promise((resolve) => app.on("exit", resolve));
    data.remove();
  }
}

const screen = await startDisplay();
const rows = [];
try {
  const paints = [];
  for (let attempt = 0; attempt < 10; attempt++) paints.push(await timeToFirstPaint(screen.display));

  let memory;
  {
    const data = makeDataHome();
    const app = await launchApp({ display: screen.display, dataHome: data.dir });
    {
      await sleep(3000);
      memory = memoryKiB(processTree(app.app.pid));
      const roundTrips = await app.driver.executeAsyncScript(`
        const done = arguments[arguments.length - 1];
        (async () => {
          const t0 = performance.now();
          for (let i = 0; i < 1000; i++) await window.__lockwell.invoke("plugin:app|version");
          const perCall = (performance.now() - t0) / 1000;
          const rid = await window.__lockwell.invoke("plugin:store|load", { path: "bench.dat", options: { autoSave: false, defaults: {} } });
          const value = "x".repeat(4 << 20);
          const t1 = performance.now();
          await window.__lockwell.invoke("plugin:store|set", { rid, key: "big", value });
          const set = performance.now() - t1;
          const t2 = performance.now();
          await window.__lockwell.invoke("plugin:store|save", { rid });
          done({ perCall, set, save: performance.now() - t2 });
        })();`);
      rows.push([
        "bridge round trip (1,000 sequential calls)",
        `${roundTrips.perCall.toFixed(3)} ms per call`,
        "≤ 0.2 ms",
      ]);
      rows.push(["4 MiB store set through the bridge", `${roundTrips.set.toFixed(1)} ms`, "—"]);
      rows.push(["4 MiB store save through the bridge", `${roundTrips.save.toFixed(1)} ms`, "—"]);
    }
    await app.quit();
    data.remove();
  }
  rows.unshift(["exec → first paint, median of 10", `${median(paints).toFixed(0)} ms`, "≤ 580 ms"]);
  rows.unshift(["exec → first paint, fastest of 10", `${Math.min(...paints).toFixed(0)} ms`, "—"]);
  rows.push([
    "PSS, host + WebKit processes, 3 s after load",
    `${(memory.pss / 1024).toFixed(1)} MB`,
    "≤ 150 MB",
  ]);
  rows.push(["RSS, host + WebKit processes, 3 s after load", `${(memory.rss / 1024).toFixed(1)} MB`, "—"]);

  const stripped = path.join(mkdtempSync(path.join(tmpdir(), "lockwell-bench-")), "lockwell-desktop");
  const release = path.resolve("build/release/src/lockwell-desktop");
  copyFileSync(statSync(release, { throwIfNoEntry: false }) ? release : binary, stripped);
  execFileSync("strip", [stripped]);
  rows.push(["stripped binary size", `${(statSync(stripped).size / 1024).toFixed(0)} KiB`, "—"]);
} finally {
  await screen.stop();
}

console.log("| measure | result | target |\n|---|---|---|");
for (const [measure, result, target] of rows) console.log(`| ${measure} | ${result} | ${target} |`);
