// Runs the real app in its own Xvfb + openbox and drives it through WebKitWebDriver.
// Everything listens on 127.0.0.1 only.
import { spawn, execFile } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { request } from "node:http";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before } from "node:test";
import { Builder } from "selenium-webdriver";

const execute = promisify(execFile);
// No tool may hang a suite: a window that never shows up (`xdotool … --sync`) fails the test.
const run = (command, args, options) => execute(command, args, { timeout: 20000, ...options });
export const binary = process.env.LOCKWELL_BINARY ?? path.resolve("build/test/src/lockwell-desktop");
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

export async function waitFor(check, { timeout = 10000, interval = 100, what = "condition" } = {}) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    try {
      last = await check();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    await sleep(interval);
  }
  throw new Error(`timed out waiting for ${what} (last: ${last})`);
}

// Every process the suites start. Whatever fails, none of them may outlive the run: a stray Xvfb
// keeps the test process alive until CI gives up on it.
const running = new Map();
process.on("exit", () => {
  for (const child of running.keys()) child.kill("SIGKILL");
});

function start(command, args, options) {
  const child = spawn(command, args, options);
  const exited = new Promise((resolve) => {
    child.on("exit", (code, signal) => resolve(code ?? signal));
    child.on("error", (error) => resolve(error.code));
  });
  running.set(child, exited);
  void exited.then(() => running.delete(child));
  return { child, exited };
}

function withDeadline(promise, ms, what) {
  let timer;
  const deadline = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out waiting for ${what}`)), ms);
  });
  return Promise.race([promise, deadline]).finally(() => clearTimeout(timer));
}

/** Ends a started process: SIGTERM, and SIGKILL if it is still there after `grace` ms. */
async function stop({ child, exited }, grace = 5000) {
  if (!running.has(child)) return exited;
  child.kill("SIGTERM");
  await withDeadline(exited, grace, "a process to end").catch(() => child.kill("SIGKILL"));
  return exited;
}

/** Runs every step even when one fails, then reports the first failure. */
async function runAll(steps) {
  const failures = [];
  for (const step of steps)
    await Promise.resolve()
      .then(step)
      .catch((error) => failures.push(error));
  if (failures.length > 0) throw failures[0];
}

async function startXvfb() {
  const xvfb = start("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  try {
    const number = await withDeadline(
      new Promise((resolve, reject) => {
        let text = "";
        xvfb.child.stdio[3].on("data", (chunk) => {
          text += chunk;
          if (text.includes("\n")) resolve(text.trim());
        });
        void xvfb.exited.then(() => reject(new Error("Xvfb did not start")));
      }),
      20000,
      "Xvfb",
    );
    xvfb.child.stdio[3].destroy();
    return { xvfb, display: `:${number}` };
  } catch (error) {
    await stop(xvfb);
    throw error;
  }
}

// Openbox runs its startup command only once it manages windows, later than it announces itself
// on the root window; the first start on a fresh system also builds the font caches, which takes
// a while. Until then maximize and restore requests go unanswered.
async function startOpenbox(display) {
  const dir = mkdtempSync(path.join(tmpdir(), "lockwell-wm-"));
  const ready = path.join(dir, "ready");
  const openbox = start("openbox", ["--startup", `touch ${ready}`], {
    env: { ...process.env, DISPLAY: display },
    stdio: "ignore",
  });
  try {
    const outcome = await waitFor(
      () => (running.has(openbox.child) ? existsSync(ready) && "ready" : "exited"),
      { timeout: 60000, what: "openbox" },
    );
    if (outcome === "exited") throw new Error("openbox exited before it was ready");
    return openbox;
  } catch (error) {
    await stop(openbox);
    throw error;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// An X server of our own with a window manager, so minimize and maximize are real.
export async function startDisplay() {
  const { xvfb, display } = await startXvfb();
  try {
    const openbox = await startOpenbox(display);
    return {
      display,
      stop: () => runAll([() => stop(openbox), () => stop(xvfb)]),
    };
  } catch (error) {
    await stop(xvfb);
    throw error;
  }
}

export function makeDataHome() {
  const dir = mkdtempSync(path.join(tmpdir(), "lockwell-e2e-"));
  // The web engine's processes can outlive the app by a second or two and still be writing into
  // it: a folder they fill again while it is being removed is removed again, whole.
  const remove = () => {
    for (let attempt = 1; ; attempt++) {
      try {
        return rmSync(dir, { recursive: true, force: true });
      } catch (error) {
        if (error.code !== "ENOTEMPTY" || attempt === 50) throw error;
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 100);
      }
    }
  };
  return { dir, remove };
}

/**
 * A display and a data home for the suite it is called in, made before its first test and removed
 * after its last, together with the app the suite leaves in `app`.
 */
export function suiteSetting() {
  const setting = { screen: null, data: null, app: null };
  before(
    async () => {
      setting.screen = await startDisplay();
      setting.data = makeDataHome();
    },
    { timeout: 120000 },
  );
  after(
    () => runAll([() => setting.app?.quit(), () => setting.screen?.stop(), () => setting.data?.remove()]),
    { timeout: 60000 },
  );
  return setting;
}

/** As suiteSetting, with the app started once before the suite's first test. */
export function runningAppSuite() {
  const setting = suiteSetting();
  before(
    async () => {
      setting.app = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    },
    { timeout: 120000 },
  );
  return setting;
}

/** The pid and every pid below it, parents before children. */
export function processTree(root) {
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

/** The name the kernel keeps for a process, cut to 15 characters; null once it is gone. */
export function processName(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return null;
  }
}

/**
 * Starts the app with --automation and a WebDriver session attached to it. `prefix` runs it
 * through another command (which must exec it, keeping the pid), such as one that mounts a small
 * file system over the data folder first. `env` adds to the app's environment.
 */
export async function launchApp({
  display,
  dataHome,
  args = ["--automation"],
  prefix = [],
  env: extra = {},
}) {
  const inspectorPort = await freePort();
  const driverPort = await freePort();
  const env = {
    ...process.env,
    ...extra,
    DISPLAY: display,
    XDG_DATA_HOME: dataHome,
    WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspectorPort}`,
  };
  const [command, ...before] = [...prefix, binary];
  const launched = start(command, [...before, ...args], { env, stdio: ["ignore", "pipe", "pipe"] });
  const app = launched.child;
  const { exited } = launched;
  const output = { stdout: "", stderr: "" };
  app.stdout.on("data", (chunk) => (output.stdout += chunk));
  app.stderr.on("data", (chunk) => (output.stderr += chunk));

  const webDriver = start(
    "WebKitWebDriver",
    [`--port=${driverPort}`, `--target=127.0.0.1:${inspectorPort}`],
    {
      env,
      stdio: "ignore",
    },
  );
  const attach = async () => {
    const session = await waitFor(
      () =>
        new Builder()
          .usingServer(`http://127.0.0.1:${driverPort}`)
          .withCapabilities({ browserName: "lockwell-desktop" })
          .build(),
      { timeout: 20000, interval: 300, what: "a WebDriver session" },
    );
    await waitFor(
      () => session.executeScript("return document.readyState === 'complete' && !!window.__lockwell"),
      { what: "the page" },
    );
    return session;
  };
  let driver;
  try {
    driver = await attach();
  } catch (error) {
    await runAll([() => stop(webDriver), () => stop(launched)]);
    throw error;
  }

  return {
    driver,
    app,
    output,
    exited,
    // A new session, for when the web process that the last one drove has gone.
    async reattach() {
      await withDeadline(this.driver.quit(), 5000, "WebDriver to end the session").catch(() => {});
      this.driver = await attach();
    },
    // Calls the bridge from inside the page; resolves {ok} or {err}.
    invoke(cmd, args) {
      return driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         window.__lockwell.invoke(arguments[0], arguments[1]).then((ok) => done({ ok }), (err) => done({ err: String(err) }));`,
        cmd,
        args ?? {},
      );
    },
    async windowId() {
      const { stdout } = await run("xdotool", ["search", "--onlyvisible", "--name", "^lockwell-desktop$"], {
        env,
      });
      return stdout.trim().split("\n").pop();
    },
    xdotool(...xargs) {
      return run("xdotool", xargs, { env });
    },
    // A click with the real pointer in the middle of the element the selector finds. WebDriver's
    // own click waits until the page has taken in the events it made up, and when the click
    // resizes or closes the window that answer sometimes never comes.
    async pointerClick(selector) {
      const { x, y } = await driver.executeScript(
        `const box = document.querySelector(arguments[0]).getBoundingClientRect();
         return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };`,
        selector,
      );
      await run("xdotool", ["mousemove", "--window", await this.windowId(), String(x), String(y)], { env });
      await run("xdotool", ["click", "1"], { env });
    },
    // Keys go to the active window. Asked without --sync, which waits for ever when the window
    // manager does not comply, and then checked.
    async activate(id) {
      await run("xdotool", ["windowactivate", id], { env });
      await waitFor(async () => (await run("xdotool", ["getactivewindow"], { env })).stdout.trim() === id, {
        what: "the window to be active",
      });
    },
    // The app is asked first (SIGTERM reaches its page, which may have writes to finish), and
    // killed if it is still there after that. A page that hangs can keep WebDriver from answering.
    async quit() {
      await withDeadline(driver.quit(), 5000, "WebDriver to quit").catch(() => {});
      await runAll([() => stop(webDriver), () => stop(launched, 10000)]);
      return exited;
    },
  };
}

/** Closes the window with its own Close button, as a user does; resolves the app's exit status. */
export async function closeThroughTitleBar(setting) {
  await setting.app.pointerClick("button[aria-label=Close]");
  const status = await setting.app.exited;
  await setting.app.quit();
  setting.app = null;
  return status;
}

/** A POST to the app's sync service on loopback, as the phone sends it; resolves {status, text}. */
export function post(path, body, type = "application/json") {
  return new Promise((resolve, reject) => {
    const req = request(
      { host: "127.0.0.1", port: 8080, path, method: "POST", headers: { "content-type": type } },
      (res) => {
        let text = "";
        res.on("data", (chunk) => (text += chunk));
        res.on("end", () => resolve({ status: res.statusCode, text }));
      },
    );
    req.on("error", reject);
    req.end(body);
  });
}

export function x11(display, command, args) {
  return run(command, args, { env: { ...process.env, DISPLAY: display } }).then((r) => r.stdout);
}

/** The window's top-left corner on the screen. */
export async function windowPosition(app) {
  const { stdout } = await app.xdotool("getwindowgeometry", await app.windowId());
  const [, x, y] = stdout.match(/Position: (-?\d+),(-?\d+)/);
  return { x: Number(x), y: Number(y) };
}

/**
 * Drags with the real pointer from a point of the window by (dx, dy), held like a person holds
 * it: the move starts while the button is down. Screen coordinates, since the window moves under
 * the pointer.
 */
export async function dragWindow(app, fromX, fromY, dx, dy) {
  const origin = await windowPosition(app);
  const at = (step) => [
    String(origin.x + fromX + (dx * step) / 5),
    String(origin.y + fromY + (dy * step) / 5),
  ];
  await app.xdotool("mousemove", ...at(0));
  await app.xdotool("mousedown", "1");
  await sleep(150);
  for (let step = 1; step <= 5; step++) await app.xdotool("mousemove", ...at(step));
  await app.xdotool("mouseup", "1");
}
