// Runs the real app in its own Xvfb + openbox and drives it through WebKitWebDriver.
// Everything listens on 127.0.0.1 only.
import { spawn, execFile } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { request } from "node:http";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { after, before } from "node:test";
import { Builder } from "selenium-webdriver";

const run = promisify(execFile);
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

// An X server of our own with a window manager, so minimize and maximize are real.
export async function startDisplay() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  const number = await new Promise((resolve, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(text.trim());
    });
    xvfb.on("exit", () => reject(new Error("Xvfb did not start")));
  });
  const display = `:${number}`;
  const openbox = spawn("openbox", [], { env: { ...process.env, DISPLAY: display }, stdio: "ignore" });
  await waitFor(
    async () =>
      (await run("xprop", ["-root", "-display", display, "_NET_SUPPORTING_WM_CHECK"])).stdout.includes(
        "window id",
      ),
    {
      what: "openbox",
    },
  );
  return {
    display,
    async stop() {
      openbox.kill();
      xvfb.kill();
    },
  };
}

export function makeDataHome() {
  const dir = mkdtempSync(path.join(tmpdir(), "lockwell-e2e-"));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

/**
 * A display and a data home for the suite it is called in, made before its first test and removed
 * after its last, together with the app the suite leaves in `app`.
 */
export function suiteSetting() {
  const setting = { screen: null, data: null, app: null };
  before(async () => {
    setting.screen = await startDisplay();
    setting.data = makeDataHome();
  });
  after(async () => {
    await setting.app?.quit();
    await setting.screen?.stop();
    setting.data?.remove();
  });
  return setting;
}

/** As suiteSetting, with the app started once before the suite's first test. */
export function runningAppSuite() {
  const setting = suiteSetting();
  before(async () => {
    setting.app = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
  });
  return setting;
}

// Starts the app with --automation and a WebDriver session attached to it.
export async function launchApp({ display, dataHome, args = ["--automation"] }) {
  const inspectorPort = await freePort();
  const driverPort = await freePort();
  const env = {
    ...process.env,
    DISPLAY: display,
    XDG_DATA_HOME: dataHome,
    WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspectorPort}`,
  };
  const app = spawn(binary, args, { env, stdio: ["ignore", "pipe", "pipe"] });
  const output = { stdout: "", stderr: "" };
  app.stdout.on("data", (chunk) => (output.stdout += chunk));
  app.stderr.on("data", (chunk) => (output.stderr += chunk));
  const exited = new Promise((resolve) => app.on("exit", (code, signal) => resolve(code ?? signal)));

  const webDriver = spawn(
    "WebKitWebDriver",
    [`--port=${driverPort}`, `--target=127.0.0.1:${inspectorPort}`],
    {
      env,
      stdio: "ignore",
    },
  );
  const driver = await waitFor(
    () =>
      new Builder()
        .usingServer(`http://127.0.0.1:${driverPort}`)
        .withCapabilities({ browserName: "lockwell-desktop" })
        .build(),
    { timeout: 20000, interval: 300, what: "a WebDriver session" },
  );
  await waitFor(
    () => driver.executeScript("return document.readyState === 'complete' && !!window.__lockwell"),
    {
      what: "the page",
    },
  );

  return {
    driver,
    app,
    output,
    exited,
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
    async quit() {
      await driver.quit().catch(() => {});
      webDriver.kill();
      if (app.exitCode === null) app.kill();
      await exited;
    },
  };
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
