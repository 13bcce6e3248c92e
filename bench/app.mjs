// The real app under Xvfb beside a bare shell of the same web view: start-up to the painted
// locked screen, memory of all processes, script sizes, binary size, bridge round trips. Prints a
// markdown table; asserts nothing.
import { execFile, execFileSync, spawn } from "node:child_process";
import { promisify } from "node:util";
import { readFileSync, readdirSync, statSync, copyFileSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import {
  binary,
  launchApp,
  makeDataHome,
  processName,
  processTree,
  sleep,
  startDisplay,
} from "../tests/e2e/harness.js";
import { writeVaultFile } from "../tests/e2e/vaultFile.js";

const run = promisify(execFile);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/**
 * PSS and RSS of these processes in KiB, and the PSS of the program's own process (the first pid)
 * and of the web engine's processes by name.
 */
function memoryKiB(pids) {
  let pss = 0;
  let rss = 0;
  const pssByKind = { own: 0, WebKitWebProcess: 0, WebKitNetworkProcess: 0 };
  for (const [index, pid] of pids.entries()) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
      const processPss = Number(rollup.match(/^Pss:\s+(\d+)/m)[1]);
      pss += processPss;
      rss += Number(rollup.match(/^Rss:\s+(\d+)/m)[1]);
      // The kernel cuts names to 15 characters.
      const name = processName(pid) ?? "";
      const kind =
        index === 0 ? "own" : Object.keys(pssByKind).find((k) => k !== "own" && k.startsWith(name));
      if (kind) pssByKind[kind] += processPss;
    } catch {
      // gone meanwhile
    }
  }
  return { pss, rss, pssByKind };
}

// Both programs share the window's title, size and web view settings; the probe is a spot of the
// account card (its left margin, level with the mode switch) that only a painted card colours.
// It watches from one X connection of its own: a screenshot tool started for every look would
// take the very cores the programs are starting on.
const CARD = "1C1C1E";
const PROBE = ["350", "360"];
const bareShell = path.resolve("build/test/bench/bare_shell");
const paintProbe = path.resolve("build/test/bench/paint_probe");

/** When the web view started loading the page, in ms after `started` (both on the epoch's clock). */
function loadStarted(trace, started) {
  const line = readFileSync(trace, "utf8").match(/^([\d.]+) load-started$/m);
  if (!line) throw new Error(`no load-started in ${trace}`);
  return Number(line[1]) - started;
}

/**
 * Starts a program without automation (which holds the first load until a WebDriver session
 * attaches) on a returning user's data folder, and polls its window until the account card is on
 * screen. Resolves the time from exec, the part of it from the start of the page's load (what the
 * page itself costs, beside the engine's own start), and the PSS and RSS of all its processes at
 * each of `samples`, in ms after the paint.
 */
async function lockedScreen(display, program, samples = []) {
  const data = makeDataHome();
  writeVaultFile(data.dir, { email: "ana@example.org", password: "correct horse battery", items: [] });
  const env = { ...process.env, DISPLAY: display, XDG_DATA_HOME: data.dir };
  const trace = path.join(data.dir, "trace.log");
  const started = Date.now();
  const app = spawn(program, [`--trace=${trace}`], { env, stdio: "ignore" });
  try {
    try {
      await run(paintProbe, ["lockwell-desktop", ...PROBE, CARD, "20000"], { env });
    } catch {
      throw new Error(`${program} never painted the card`);
    }
    const painted = Date.now() - started;
    const fromLoad = painted - loadStarted(trace, started);
    const memory = [];
    for (const at of samples) {
      await sleep(Math.max(0, started + painted + at - Date.now()));
      memory.push(memoryKiB(processTree(app.pid)));
    }
    return { painted, fromLoad, memory };
  } finally {
    app.kill();
    await new Promise((resolve) => app.on("exit", resolve));
    data.remove();
  }
}

/** Ten starts of each program, taken in turns so that the machine's load falls on both alike. */
async function startUps(display) {
  const times = { app: [], bare: [], appFromLoad: [], bareFromLoad: [] };
  for (let attempt = 0; attempt < 10; attempt++) {
    for (const [name, program] of [
      ["app", binary],
      ["bare", bareShell],
    ]) {
      const { painted, fromLoad } = await lockedScreen(display, program);
      times[name].push(painted);
      times[`${name}FromLoad`].push(fromLoad);
    }
  }
  return times;
}

/**
 * The memory of the app and of the bare shell at each of `samples` ms after the paint: three
 * starts of each, in turns; for each sample, of each program the start whose total PSS is the
 * median, since a single one can land a megabyte or two off either way.
 */
async function memoryAfter(display, samples) {
  const starts = { app: [], bare: [] };
  for (let attempt = 0; attempt < 3; attempt++) {
    starts.app.push((await lockedScreen(display, binary, samples)).memory);
    starts.bare.push((await lockedScreen(display, bareShell, samples)).memory);
  }
  const middle = (memories) => [...memories].sort((a, b) => a.pss - b.pss)[1];
  return samples.map((_, i) => ({
    app: middle(starts.app.map((memory) => memory[i])),
    bare: middle(starts.bare.map((memory) => memory[i])),
  }));
}

/**
 * Every script the page build wrote, in bytes before compression: the entry module first, then the
 * chunk that takes over the locked screen, which the entry imports once the first frame is out,
 * then the other chunks.
 */
function pageScripts() {
  const dist = path.resolve("build/test/page/dist");
  const entry = readFileSync(path.join(dist, "index.html"), "utf8").match(
    /<script[^>]+src="\/assets\/([^"]+)"/,
  )[1];
  const takeover = readFileSync(path.join(dist, "assets", entry), "utf8").match(
    /import\([`'"]\.\/([^`'"]+)[`'"]\)/,
  )[1];
  const role = (name) => (name === entry ? "entry" : name === takeover ? "takeover" : "chunk");
  const order = ["entry", "takeover", "chunk"];
  return readdirSync(path.join(dist, "assets"))
    .filter((name) => name.endsWith(".js"))
    .map((name) => ({ name, role: role(name), size: statSync(path.join(dist, "assets", name)).size }))
    .sort((a, b) => order.indexOf(a.role) - order.indexOf(b.role) || b.size - a.size);
}

const screen = await startDisplay();
const rows = [];
try {
  const times = await startUps(screen.display);
  // By 30 s the start-up's garbage is mostly collected: what the app holds while it waits locked.
  const [early, resting] = await memoryAfter(screen.display, [3000, 30000]);

  {
    const data = makeDataHome();
    const app = await launchApp({ display: screen.display, dataHome: data.dir });
    // Right after the first paint the page fetches and runs every screen's chunk; the calls are
    // timed once that is over, as a user's calls would be.
    await sleep(3000);
    {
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
  const appPaint = median(times.app);
  const barePaint = median(times.bare);
  rows.unshift(
    ["exec → locked screen painted, median of 10, this app", `${appPaint.toFixed(0)} ms`, "≤ 1000 ms"],
    ["exec → trivial page painted, median of 10, bare shell", `${barePaint.toFixed(0)} ms`, "—"],
    ["ratio app / bare shell", (appPaint / barePaint).toFixed(2), "≤ 1.15"],
    [
      "exec → locked screen painted, fastest of 10, app / bare",
      `${Math.min(...times.app).toFixed(0)} / ${Math.min(...times.bare).toFixed(0)} ms`,
      "—",
    ],
    [
      "of that, from the start of the page's load (the web process is up), median of 10, app / bare",
      `${median(times.appFromLoad).toFixed(0)} / ${median(times.bareFromLoad).toFixed(0)} ms`,
      "—",
    ],
  );
  const mb = (kib) => `${(kib / 1024).toFixed(1)} MB`;
  rows.push(
    ...[
      ["locked screen + 3 s", early],
      ["locked screen + 30 s", resting],
    ].flatMap(([when, { app, bare }]) => [
      [
        `PSS, all processes, ${when}, app / bare shell (median of 3)`,
        `${mb(app.pss)} / ${mb(bare.pss)} (+${mb(app.pss - bare.pss)})`,
        "app ≤ bare + 25 MB",
      ],
      ...[
        ["the program's own process", "own"],
        ["the web process", "WebKitWebProcess"],
        ["the network process", "WebKitNetworkProcess"],
      ].map(([label, kind]) => [
        `PSS of ${label}, ${when}, app / bare shell`,
        `${mb(app.pssByKind[kind])} / ${mb(bare.pssByKind[kind])}`,
        "—",
      ]),
      [`RSS, all processes, ${when}, app / bare shell`, `${mb(app.rss)} / ${mb(bare.rss)}`, "—"],
    ]),
  );
  const scripts = pageScripts();
  const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
  const lockedScreen = scripts.filter(({ role }) => role !== "chunk");
  rows.push([
    "the locked screen's scripts: entry module and takeover chunk",
    kb(lockedScreen.reduce((sum, { size }) => sum + size, 0)),
    "≤ 200 KB",
  ]);
  const labels = { entry: "entry module", takeover: "takeover chunk", chunk: "chunk" };
  for (const { name, role, size } of scripts) rows.push([`${labels[role]} ${name}`, kb(size), "—"]);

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
