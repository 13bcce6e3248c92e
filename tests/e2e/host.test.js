// The native host through the real window: geometry, serving, the bridge's refusals, persistence,
// window operations and exit statuses.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { readFileSync } from "node:fs";
import { describe, it } from "node:test";
import { promisify } from "node:util";
import {
  binary,
  dragWindow,
  launchApp,
  runningAppSuite,
  sleep,
  suiteSetting,
  waitFor,
  windowPosition,
  x11,
} from "./harness.js";

const run = promisify(execFile);
// The one version number, kept in the CMake project.
const projectVersion = readFileSync("CMakeLists.txt", "utf8").match(/^project\(\S+ VERSION (\S+)/m)[1];

describe("native host", () => {
  const setting = runningAppSuite();

  it("opens one undecorated 1124 x 768 window with an 800 x 600 minimum", async () => {
    const id = await setting.app.windowId();
    const info = await x11(setting.screen.display, "xwininfo", ["-id", id]);
    assert.match(info, /Width: 1124/);
    assert.match(info, /Height: 768/);
    const props = await x11(setting.screen.display, "xprop", ["-id", id]);
    assert.match(props, /program specified minimum size: 800 by 600/);
    assert.match(props, /WM_NAME\(\w+\) = "lockwell-desktop"/);
    // The desktop entry's StartupWMClass names this class.
    assert.match(props, /WM_CLASS\(STRING\) = "app\.lockwell\.desktop", "app\.lockwell\.desktop"/);
    // Motif hints: flags include decorations (2) and the decorations field is 0.
    assert.match(props, /_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x2, 0x0, 0x0, 0x0, 0x0/);
  });

  it("serves the entry document for every path that names no file, and the logo by its escaped name", async () => {
    const cases = [
      ["/", "text/html"],
      ["/index.html/", "text/html"],
      ["/vault", "text/html"],
      ["/settings/about", "text/html"],
      ["/favicon.ico", "text/html"],
      ["/logo%2Epng", "image/png"],
    ];
    for (const [requested, type] of cases) {
      const got = await setting.app.driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         fetch(arguments[0]).then(async (r) => done({ status: r.status, type: r.headers.get("content-type"),
           text: await r.text() }), (e) => done({ status: String(e) }));`,
        requested,
      );
      assert.equal(got.status, 200, requested);
      assert.equal(got.type, type, requested);
      if (type === "text/html") assert.match(got.text, /<div id="root">/, requested);
    }
    await setting.app.driver.get("lockwell://localhost/vault");
    assert.equal(await setting.app.driver.executeScript("return location.pathname"), "/vault");
    assert.equal(await setting.app.driver.executeScript("return !!document.getElementById('root')"), true);
  });

  it("refuses calls outside the permission set, unknown commands and bad arguments with exact texts", async () => {
    const cases = [
      [
        "plugin:window|set_title",
        { label: "main", title: "x" },
        "Command plugin:window|set_title not allowed by ACL",
      ],
      ["plugin:window|set_decorations", {}, "Command plugin:window|set_decorations not allowed by ACL"],
      ["no_such_command", {}, "Command no_such_command not found"],
      [
        "plugin:store|load",
        {},
        "invalid args `path` for command `load`: command load missing required key path",
      ],
      ["plugin:opener|open_url", { url: "file:///etc/passwd" }, /^Not allowed to open/],
    ];
    for (const [cmd, args, expected] of cases) {
      const { err } = await setting.app.invoke(cmd, args);
      if (expected instanceof RegExp) assert.match(err, expected, cmd);
      else assert.equal(err, expected, cmd);
    }
  });

  it("refuses and does not run a call that lacks the per-run key", async () => {
    const answer = await setting.app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       window.webkit.messageHandlers.lockwell
         .postMessage(JSON.stringify({ cmd: "plugin:window|minimize", args: { label: "main" } }))
         .then((text) => done(text), (e) => done("rejected " + e));`,
    );
    assert.match(answer, /Call refused/);
    const minimized = await setting.app.invoke("plugin:window|is_minimized");
    assert.equal(minimized.ok, false);
  });

  it("keeps the run key from a page script that replaces JSON, the channel, fetch or the promise methods", async () => {
    const result = await setting.app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const seen = [];
      const channel = window.webkit.messageHandlers.lockwell;
      const saved = [
        [JSON, "stringify"], [JSON, "parse"], [channel, "postMessage"],
        [Promise.prototype, "then"], [Promise.prototype, "catch"], [Promise.prototype, "finally"],
        [window, "fetch"], [Response.prototype, "text"],
        [TextEncoder.prototype, "encodeInto"], [Uint8Array.prototype, "subarray"],
        [WeakMap.prototype, "get"], [WeakMap.prototype, "set"],
      ].map(([owner, name]) => [owner, name, owner[name]]);
      const stringify = JSON.stringify;
      for (const [owner, name, original] of saved) {
        owner[name] = function (...args) {
          seen.push(this, ...args);
          return Reflect.apply(original, this, args);
        };
      }
      Object.prototype.toJSON = function () {
        seen.push(this);
        return this;
      };
      const restore = () => {
        for (const [owner, name, original] of saved) owner[name] = original;
        delete Object.prototype.toJSON;
      };
      const calls = async () => {
        const version = await window.__lockwell.invoke("plugin:app|version", {});
        // Large enough to travel as a request rather than a script message.
        await window.__lockwell.invoke("plugin:event|emit", { event: "large", payload: "x".repeat(100000) });
        async function* pieces() {
          yield "y".repeat(70000);
        }
        const text = window.__lockwell.textInPieces(70000, pieces());
        await window.__lockwell.invoke("plugin:event|emit", { event: "pieces", payload: text });
        const payload = await new Promise((resolve) => {
          window.__lockwell
            .listen("probe-key", (e) => resolve(e.payload))
            .then(() => window.__lockwell.invoke("plugin:event|emit", { event: "probe-key", payload: { n: 1 } }));
        });
        return { version, payload };
      };
      calls().then(
        (answers) => {
          restore();
          const text = (v) => {
            try {
              return typeof v === "function" ? String(v) : String(stringify(v));
            } catch {
              return String(v);
            }
          };
          done({ answers, leaked: seen.map(text).filter((t) => /[0-9a-f]{64}/.test(t)), captured: seen.length > 0 });
        },
        (error) => {
          restore();
          done({ error: String(error) });
        },
      );`);
    assert.deepEqual(result, {
      answers: { version: "0.1.0", payload: { n: 1 } },
      leaked: [],
      captured: true,
    });
  });

  it("carries calls of megabytes whole and in the order of the calls around it, and refuses one without the key", async () => {
    const result = await setting.app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const invoke = window.__lockwell.invoke;
      (async () => {
        const rid = await invoke("plugin:store|load", { path: "order.dat", options: { autoSave: false, defaults: {} } });
        const large = "é€" + "x".repeat(4 * 1024 * 1024);
        // Characters of two UTF-16 units, in two alignments: the call is cut into parts somewhere
        // inside them, and in one of the two between the halves of a character unless it takes care.
        const faces = ["😀".repeat(700000), "x" + "😀".repeat(700000)];
        // Issued together, as the page's writes are: small, large, small; and something posted
        // without the key while the large one is on its way.
        const calls = Promise.all([
          invoke("plugin:store|set", { rid, key: "k", value: "first" }),
          invoke("plugin:store|set", { rid, key: "k", value: large }),
          invoke("plugin:store|set", { rid, key: "after", value: 1 }),
          invoke("plugin:store|get", { rid, key: "k" }),
          invoke("plugin:store|set", { rid, key: "faces0", value: faces[0] }),
          invoke("plugin:store|set", { rid, key: "faces1", value: faces[1] }),
        ]);
        const stray = await fetch("/.lockwell/call", { method: "POST", body: "+" + "y".repeat(1000) }).then((r) => r.text());
        const [, , , [stored]] = await calls;
        const [face0] = await invoke("plugin:store|get", { rid, key: "faces0" });
        const [face1] = await invoke("plugin:store|get", { rid, key: "faces1" });
        const unkeyed = await fetch("/.lockwell/call", {
          method: "POST",
          body: JSON.stringify({ cmd: "plugin:store|clear", args: { rid }, pad: "x".repeat(100000) }),
        }).then((response) => response.text());
        const [kept] = await invoke("plugin:store|get", { rid, key: "k" });
        const fetched = await fetch("/.lockwell/call").then((r) => "answered " + r.status, () => "refused");
        const faced = face0 === faces[0] && face1 === faces[1];
        return { same: stored === large, faced, stray, unkeyed, kept: kept === large, fetched };
      })().then(done, (error) => done({ error: String(error) }));`);
    assert.equal(result.same, true);
    assert.equal(result.faced, true);
    assert.match(result.stray, /Call refused/);
    assert.match(result.unkeyed, /Call refused/);
    assert.equal(result.kept, true);
    assert.equal(result.fetched, "refused");
  });

  it("carries long texts exactly, those that need escaping and several in one call", async () => {
    const result = await setting.app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const invoke = window.__lockwell.invoke;
      (async () => {
        const rid = await invoke("plugin:store|load", { path: "texts.dat", options: { autoSave: false, defaults: {} } });
        // One character that JSON escapes in each, after more than a part of plain text.
        const escaped = ['"', "\\\\", "\\n", "\\u0001"].map((special) => "q".repeat(1.1 * 1024 * 1024) + special + "q");
        // A long key beside a long text nested in the value: every long text in one call.
        const key = "k".repeat(1.5 * 1024 * 1024);
        const value = { inner: "v".repeat(1.2 * 1024 * 1024), list: ["w".repeat(1.1 * 1024 * 1024), 1] };
        const same = [];
        for (const text of escaped) {
          await invoke("plugin:store|set", { rid, key: "escaped", value: text });
          same.push((await invoke("plugin:store|get", { rid, key: "escaped" }))[0] === text);
        }
        await invoke("plugin:store|set", { rid, key, value });
        const [stored] = await invoke("plugin:store|get", { rid, key });
        same.push(JSON.stringify(stored) === JSON.stringify(value));
        return { same, keys: (await invoke("plugin:store|keys", { rid })).map((k) => k.length).sort((a, b) => a - b) };
      })().then(done, (error) => done({ error: String(error) }));`);
    assert.deepEqual(result, { same: [true, true, true, true, true], keys: [7, 1.5 * 1024 * 1024] });
  });

  it("carries a text in pieces as they come, in order with the calls around it", async () => {
    const result = await setting.app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const { invoke, textInPieces } = window.__lockwell;
      (async () => {
        const rid = await invoke("plugin:store|load", { path: "pieces.dat", options: { autoSave: false, defaults: {} } });
        // Pieces that cross the parts of the call, one of two-byte characters, an empty one, and a
        // text short enough for a script message.
        const cases = [
          ["a".repeat(300000), "é".repeat(900000), "b".repeat(1500000), "", "c"],
          ["short"],
          [],
        ];
        const same = [];
        for (const texts of cases) {
          let asked = 0;
          async function* pieces() {
            for (const text of texts) {
              asked += 1;
              // Made later, as encryption makes them.
              await new Promise((resolve) => setTimeout(resolve, 5));
              yield text;
            }
          }
          const whole = texts.join("");
          const calls = Promise.all([
            invoke("plugin:store|set", { rid, key: "k", value: "before" }),
            invoke("plugin:store|set", { rid, key: "k", value: textInPieces(whole.length, pieces()) }),
            invoke("plugin:store|get", { rid, key: "k" }),
          ]);
          const [, , [stored]] = await calls;
          same.push(stored === whole && asked === texts.length);
        }
        return same;
      })().then(done, (error) => done({ error: String(error) }));`);
    assert.deepEqual(result, [true, true, true]);
  });

  it("fails a call whose text in pieces is not what it said, and the bridge carries on", async () => {
    const result = await setting.app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const { invoke, textInPieces } = window.__lockwell;
      (async () => {
        const rid = await invoke("plugin:store|load", { path: "refused.dat", options: { autoSave: false, defaults: {} } });
        const part = "p".repeat(1024 * 1024);
        const cases = [
          ["shorter than it said", 2 * part.length + 1, [part, part]],
          ["longer than it said", 2 * part.length - 1, [part, part]],
          ["a piece more once it is whole", 2 * part.length, [part, part, "x"]],
          ["a piece that needs escaping", 2 * part.length + 1, [part, part, '"']],
          ["a piece that is not a text", part.length + 1, [part, 7]],
          ["pieces that fail", 2 * part.length, [part, new Error("no more")]],
        ];
        const outcomes = {};
        for (const [name, length, texts] of cases) {
          let ended = false;
          async function* pieces() {
            try {
              for (const text of texts) {
                if (text instanceof Error) throw text;
                yield text;
              }
            } finally {
              ended = true;
            }
          }
          await invoke("plugin:store|set", { rid, key: "k", value: "kept" });
          const failure = await invoke("plugin:store|set", { rid, key: "k", value: textInPieces(length, pieces()) }).then(
            () => "answered",
            (error) => String(error),
          );
          await new Promise((resolve) => setTimeout(resolve, 0));
          const [kept] = await invoke("plugin:store|get", { rid, key: "k" });
          // A large call right after still goes through whole.
          await invoke("plugin:store|set", { rid, key: "after", value: part });
          const [after] = await invoke("plugin:store|get", { rid, key: "after" });
          outcomes[name] = { failed: failure !== "answered", kept: kept === "kept", ended, after: after === part };
        }
        return { outcomes, badLength: (() => { try { textInPieces(-1, []); return "taken"; } catch (error) { return error.name; } })() };
      })().then(done, (error) => done({ error: String(error) }));`);
    const expected = { failed: true, kept: true, ended: true, after: true };
    assert.deepEqual(result, {
      outcomes: {
        "shorter than it said": expected,
        "longer than it said": expected,
        "a piece more once it is whole": expected,
        "a piece that needs escaping": expected,
        "a piece that is not a text": expected,
        "pieces that fail": expected,
      },
      badLength: "TypeError",
    });
  });

  it("answers the read-only queries", async () => {
    assert.deepEqual(await setting.app.invoke("plugin:app|version"), { ok: projectVersion });
    assert.deepEqual(await setting.app.invoke("plugin:app|identifier"), {
      ok: "app.lockwell.desktop",
    });
    assert.deepEqual(await setting.app.invoke("plugin:window|title"), { ok: "lockwell-desktop" });
    assert.deepEqual((await setting.app.invoke("plugin:window|inner_size")).ok, { width: 1124, height: 768 });
  });

  it("delivers events the page emits to its listeners, in order", async () => {
    const received = await setting.app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const got = [];
       window.__lockwell.listen("probe", (e) => {
         got.push(e.payload);
         if (got.length === 3) done(got);
       }).then(async () => {
         for (const n of [1, 2, 3]) await window.__lockwell.invoke("plugin:event|emit", { event: "probe", payload: n });
       });`,
    );
    assert.deepEqual(received, [1, 2, 3]);
  });
});

describe("window operations under a window manager", () => {
  const setting = runningAppSuite();

  const geometry = () => windowPosition(setting.app);
  const drag = (...args) => dragWindow(setting.app, ...args);

  // A full-width strip carrying the attribute, with a child that does not.
  const addDragRegion = () =>
    setting.app.driver.executeScript(`
      const bar = document.createElement("div");
      bar.setAttribute("data-drag-region", "");
      bar.style.cssText = "position:fixed;left:0;top:0;width:100%;height:40px;z-index:10";
      const button = document.createElement("button");
      button.textContent = "x";
      button.style.cssText = "position:absolute;right:0;top:0;width:60px;height:40px";
      bar.appendChild(button);
      document.body.appendChild(bar);`);

  it("moves the window on a real drag of a drag region, and not from a child without the attribute", async () => {
    await addDragRegion();
    const start = await geometry();
    // y 36: below the page's own 32 px title bar, whose buttons sit above this strip's child.
    await drag(1100, 36, -50, 60); // on the button: no move
    assert.deepEqual(await geometry(), start);
    await drag(300, 20, 120, 80);
    const moved = await waitFor(
      async () => {
        const now = await geometry();
        return now.x !== start.x || now.y !== start.y ? now : null;
      },
      { what: "the window to move" },
    );
    assert.ok(
      Math.abs(moved.x - start.x - 120) <= 20 && Math.abs(moved.y - start.y - 80) <= 20,
      JSON.stringify({ start, moved }),
    );
  });

  it("toggles maximized on a double-click of a drag region, not of its child, and minimizes", async () => {
    await addDragRegion();
    const id = await setting.app.windowId();
    const doubleClickAt = async (x, y) => {
      await setting.app.xdotool("mousemove", "--window", id, String(x), String(y));
      for (let press = 0; press < 2; press++) {
        await setting.app.xdotool("mousedown", "1");
        await sleep(40);
        await setting.app.xdotool("mouseup", "1");
        await sleep(40);
      }
    };
    await doubleClickAt(1100, 36); // the child button, below the page's own title bar
    await sleep(500);
    assert.equal((await setting.app.invoke("plugin:window|is_maximized")).ok, false);
    await sleep(600); // past the double-click time, so the next press starts afresh
    await doubleClickAt(400, 20);
    await waitFor(async () => (await setting.app.invoke("plugin:window|is_maximized")).ok === true, {
      what: "maximized",
    });
    await setting.app.invoke("plugin:window|toggle_maximize", { label: "main" });
    await waitFor(async () => (await setting.app.invoke("plugin:window|is_maximized")).ok === false, {
      what: "restored",
    });
    await setting.app.invoke("plugin:window|minimize", { label: "main" });
    const state = () => x11(setting.screen.display, "xprop", ["-id", id, "_NET_WM_STATE"]);
    await waitFor(async () => (await state()).includes("_NET_WM_STATE_HIDDEN"), { what: "minimized" });
  });
});

describe("persistence and exit", () => {
  const setting = suiteSetting();

  it("keeps the store file and local storage across a restart, and exits 0 on close", async () => {
    const first = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    const { ok: rid } = await first.invoke("plugin:store|load", {
      path: "lockwell_secure.dat",
      options: { autoSave: false, defaults: {} },
    });
    assert.deepEqual(
      await first.invoke("plugin:store|set", { rid, key: "user_email", value: "ana@example.org" }),
      { ok: null },
    );
    assert.deepEqual(await first.invoke("plugin:store|save", { rid }), { ok: null });
    await first.driver.executeScript(`localStorage.setItem("autoLockTime", "15")`);
    first.invoke("plugin:window|close", { label: "main" }).catch(() => {});
    assert.equal(await first.exited, 0);
    await first.quit();

    const second = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    try {
      const { ok: rid2 } = await second.invoke("plugin:store|load", {
        path: "lockwell_secure.dat",
        options: { autoSave: false, defaults: {} },
      });
      assert.deepEqual(await second.invoke("plugin:store|get", { rid: rid2, key: "user_email" }), {
        ok: ["ana@example.org", true],
      });
      assert.equal(await second.driver.executeScript(`return localStorage.getItem("autoLockTime")`), "15");
    } finally {
      await second.quit();
    }
  });

  it("exits 101 with a message on standard error when there is no display", async () => {
    const env = { ...process.env, XDG_DATA_HOME: setting.data.dir };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const result = await run(binary, [], { env }).then(
      () => ({ code: 0, stderr: "" }),
      (error) => ({ code: error.code, stderr: error.stderr, stdout: error.stdout }),
    );
    assert.equal(result.code, 101);
    assert.match(result.stderr, /display/);
    assert.equal(result.stdout, "");
  });
});
