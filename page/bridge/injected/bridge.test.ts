import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { buildInjectedScript, type InjectedScript } from "./build";
import { callPartChars, largeCallChars } from "./callChannel";
import { injectedPage, TEST_KEY, type InjectedPage, type PageWindow } from "./testing/injectedPage";

// The script as the host embeds it, run in a fresh page per test.
let script: InjectedScript;
beforeAll(async () => {
  script = await buildInjectedScript();
}, 60000);

let open: InjectedPage[] = [];
function newPage(): InjectedPage {
  const page = injectedPage(script);
  open.push(page);
  return page;
}
afterEach(() => {
  for (const page of open) page.close();
  open = [];
});

/** The text of a call as the host must receive it. */
const callText = (cmd: string, args: unknown = {}) => JSON.stringify({ key: TEST_KEY, cmd, args });
const commands = (page: InjectedPage) => page.calls.map((text) => JSON.parse(text).cmd);

describe("a small call", () => {
  it.each([
    ["without arguments", "plugin:app|version", undefined],
    ["with arguments", "plugin:store|set", { rid: 1, key: "k", value: ["v", 2, null] }],
    [
      "with texts JSON escapes",
      "plugin:store|set",
      { key: 'a "quoted"\n\\ text', value: "\u0001 é 😀 \ud800" },
    ],
  ])("goes as one script message: the key, the command and the arguments (%s)", async (_, cmd, args) => {
    const page = newPage();
    await page.bridge.invoke(cmd, args as Record<string, unknown>);
    expect(page.messages).toEqual([callText(cmd, args ?? {})]);
    expect(page.parts).toEqual([]);
  });

  it("goes as a script message up to one unit short of a large call, and in parts from there", async () => {
    const page = newPage();
    const padding = callText("c", { v: "" }).length;
    await page.bridge.invoke("c", { v: "x".repeat(largeCallChars - 1 - padding) });
    expect(page.messages.map((text) => text.length)).toEqual([largeCallChars - 1]);
    await page.bridge.invoke("c", { v: "x".repeat(largeCallChars - padding) });
    expect(page.messages).toHaveLength(1);
    expect(page.calls.map((text) => text.length)).toEqual([largeCallChars - 1, largeCallChars]);
  });
});

describe("a call's reply", () => {
  const small = { v: "x" };
  const large = { v: "x".repeat(2 * callPartChars) };
  it.each([
    ["a result, to a small call", small, () => ({ items: [1] }), { ok: { items: [1] } }],
    ["a result, to a large call", large, () => "done", { ok: "done" }],
    ["nothing", small, () => null, { ok: null }],
    [
      "an error text, to a small call",
      small,
      () => {
        throw "Store 9 not found";
      },
      { err: "Store 9 not found" },
    ],
    [
      "an error text, to a large call",
      large,
      () => {
        throw "Disk full";
      },
      { err: "Disk full" },
    ],
    [
      "an error value",
      small,
      () => {
        throw { code: 7 };
      },
      { err: { code: 7 } },
    ],
  ])("settles the call's promise with %s", async (_, args, answer, expected) => {
    const page = newPage();
    page.answer = answer;
    const settled = await page.bridge.invoke("plugin:store|get", args).then(
      (ok) => ({ ok }),
      (err: unknown) => ({ err }),
    );
    expect(settled).toEqual(expected);
  });
});

describe("a large call", () => {
  it('goes as parts "<key><flag><call>,<index>,<piece>" of at most a part each, numbered per call', async () => {
    const page = newPage();
    const args = { rid: 1, key: "k", value: "v".repeat(2.5 * callPartChars) };
    await page.bridge.invoke("plugin:store|set", args);
    await page.bridge.invoke("plugin:store|set", { value: "w".repeat(largeCallChars) });

    const headers = page.parts.map((part) => /^([0-9a-f]{64})([+.])(\d+),(\d+),/.exec(part)!.slice(1));
    expect(headers).toEqual([
      [TEST_KEY, "+", "1", "0"],
      [TEST_KEY, "+", "1", "1"],
      [TEST_KEY, ".", "1", "2"],
      [TEST_KEY, ".", "2", "0"],
    ]);
    const pieces = page.parts.map((part) => part.slice(part.indexOf(",", part.indexOf(",") + 1) + 1));
    for (const piece of pieces) expect(piece.length).toBeLessThanOrEqual(callPartChars);
    expect(pieces.slice(0, 3).join("")).toBe(callText("plugin:store|set", args));
    expect(page.messages).toEqual([]);
  });

  const long = (fill: string) => fill.repeat(1.1 * callPartChars);
  it.each([
    ["a plain text", { value: long("q") }],
    ...['"', "\\", "\n", "\u0001", "\ud800"].map((special) => [
      `a text with ${JSON.stringify(special)}, which JSON escapes`,
      { value: long("q") + special + "q" },
    ]),
    ["texts that are not arguments of their own", { value: { inner: long("v"), list: [long("w"), 1] } }],
    ["a long text beside nested ones", { value: long("a"), more: { inner: long("b") } }],
    ["a long name", { [long("k")]: 1 }],
    ["characters of two units, cut after a whole one", { value: "😀".repeat(700000) }],
    ["characters of two units, cut between their halves", { value: "x" + "😀".repeat(700000) }],
    ["characters of two and three UTF-8 bytes", { value: "é€".repeat(callPartChars) }],
  ] as [string, Record<string, unknown>][])("carries %s exactly", async (_, args) => {
    const page = newPage();
    await page.bridge.invoke("plugin:store|set", args);
    expect(page.calls).toEqual([callText("plugin:store|set", args)]);
  });

  it("holds back the calls made after it until it is answered, so the host runs them in order", async () => {
    const page = newPage();
    const release = page.holdParts();
    const calls = Promise.all([
      page.bridge.invoke("first"),
      page.bridge.invoke("large", { value: "x".repeat(1.5 * callPartChars) }),
      page.bridge.invoke("after"),
      page.bridge.invoke("large again", { value: "y".repeat(largeCallChars) }),
      page.bridge.invoke("last"),
    ]);
    await vi.waitFor(() => expect(page.parts).toHaveLength(2));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(page.messages.map((text) => JSON.parse(text).cmd)).toEqual(["first"]);
    expect(page.parts).toHaveLength(2);

    release();
    await calls;
    expect(commands(page)).toEqual(["first", "large", "after", "large again", "last"]);
  });

  it("that the host refuses fails, and the calls after it still go", async () => {
    const page = newPage();
    page.answer = (cmd) => {
      if (cmd === "large") throw "Call refused: it is too large";
      return cmd;
    };
    const outcomes = await Promise.allSettled([
      page.bridge.invoke("large", { value: "x".repeat(largeCallChars) }),
      page.bridge.invoke("after"),
    ]);
    expect(outcomes).toEqual([
      { status: "rejected", reason: "Call refused: it is too large" },
      { status: "fulfilled", value: "after" },
    ]);
  });
});

/** Pieces that come one task apart, as encryption makes them; `ended` once the iterator is done. */
function slowPieces(texts: unknown[]) {
  const state = { asked: 0, ended: false };
  async function* pieces() {
    try {
      for (const text of texts) {
        state.asked += 1;
        await new Promise((resolve) => setTimeout(resolve, 1));
        if (text instanceof Error) throw text;
        yield text as string;
      }
    } finally {
      state.ended = true;
    }
  }
  return { state, pieces: pieces() };
}

describe("a text in pieces", () => {
  it.each([
    [
      "pieces across parts, of characters of one and two bytes",
      ["a".repeat(300000), "é".repeat(900000), "b".repeat(1500000), "", "c"],
    ],
    ["one short piece", ["short"]],
    ["no pieces", []],
  ])("reaches the host whole and in order: %s", async (_, texts) => {
    const page = newPage();
    const whole = texts.join("");
    const { state, pieces } = slowPieces(texts);
    const value = page.bridge.textInPieces(whole.length, pieces);
    await Promise.all([
      page.bridge.invoke("before"),
      page.bridge.invoke("plugin:store|set", { key: "k", value }),
      page.bridge.invoke("after"),
    ]);
    expect(page.calls).toEqual([
      callText("before"),
      callText("plugin:store|set", { key: "k", value: whole }),
      callText("after"),
    ]);
    expect(state).toEqual({ asked: texts.length, ended: true });
  });

  it("sends a part as soon as its pieces are in, before the next piece is made", async () => {
    const page = newPage();
    let makeLast = () => {};
    const last = new Promise<void>((resolve) => (makeLast = resolve));
    async function* pieces() {
      yield "a".repeat(callPartChars + 10);
      await last;
      yield "b";
    }
    const call = page.bridge.invoke("set", { value: page.bridge.textInPieces(callPartChars + 11, pieces()) });
    await vi.waitFor(() => expect(page.parts).toHaveLength(1));
    makeLast();
    await call;
    expect(page.calls).toEqual([callText("set", { value: "a".repeat(callPartChars + 10) + "b" })]);
  });

  const part = "p".repeat(callPartChars);
  it.each([
    ["shorter than it said", 2 * part.length + 1, [part, part]],
    ["longer than it said", 2 * part.length - 1, [part, part]],
    ["a piece more once it is whole", 2 * part.length, [part, part, "x"]],
    ...['"', "\\", "\n", "\ud800"].map((special) => [
      `a piece with ${JSON.stringify(special)}, which needs escaping`,
      2 * part.length + 1,
      [part, part, special],
    ]),
    ["a piece that is not a text", part.length + 1, [part, 7]],
  ] as [string, number, unknown[]][])(
    "fails its call and ends its iterator when %s",
    async (_, length, texts) => {
      const page = newPage();
      const { state, pieces } = slowPieces(texts);
      const failure = page.bridge.invoke("set", { value: page.bridge.textInPieces(length, pieces) });
      await expect(failure).rejects.toThrow(
        new TypeError("A text in pieces was longer or shorter than it said, or needs escaping"),
      );
      await vi.waitFor(() => expect(state.ended).toBe(true));
      await page.bridge.invoke("after", { value: part });
      expect(page.calls).toEqual([callText("after", { value: part })]);
    },
  );

  it("fails its call with the iterator's own error when the pieces fail", async () => {
    const page = newPage();
    const { state, pieces } = slowPieces([new Error("no more")]);
    const failure = page.bridge.invoke("set", { value: page.bridge.textInPieces(part.length, pieces) });
    await expect(failure).rejects.toThrow("no more");
    expect(state.ended).toBe(true);
    await page.bridge.invoke("after");
    expect(commands(page)).toEqual(["after"]);
  });

  it.each([
    ["a negative length", -1, slowPieces([]).pieces],
    ["a length that is not whole", 1.5, slowPieces([]).pieces],
    ["a length that is a text", "3", slowPieces([]).pieces],
    ["a length past 32 bits", 2 ** 32, slowPieces([]).pieces],
    ["pieces that are not async iterable", 3, ["abc"]],
  ])("is refused at once for %s", (_, length, pieces) => {
    const page = newPage();
    expect(() => page.bridge.textInPieces(length as number, pieces as AsyncIterable<string>)).toThrow(
      // Of the page's realm, not the test's.
      expect.objectContaining({ name: "TypeError" }),
    );
  });
});

describe("events", () => {
  it("reach the listeners whose ids the host names, until they stop listening", async () => {
    const page = newPage();
    let nextId = 40;
    page.answer = (cmd) => (cmd === "plugin:event|listen" ? nextId++ : null);
    const received: [string, unknown][] = [];
    const first = await page.bridge.listen("sync", (event) => received.push(["first", event]));
    const second = await page.bridge.listen("sync", (event) => received.push(["second", event]));
    expect(page.calls.map((text) => JSON.parse(text).args)).toEqual([
      { event: "sync", target: { kind: "Any" }, handler: 1 },
      { event: "sync", target: { kind: "Any" }, handler: 2 },
    ]);

    page.bridge.deliver("sync", [first, second], '{"n":1}');
    page.bridge.deliver("sync", [second, 99], '{"n":2}');
    await page.bridge.unlisten("sync", first);
    page.bridge.deliver("sync", [first], '{"n":3}');

    expect(received).toEqual([
      ["first", { event: "sync", id: first, payload: { n: 1 } }],
      ["second", { event: "sync", id: second, payload: { n: 1 } }],
      ["second", { event: "sync", id: second, payload: { n: 2 } }],
    ]);
    expect(JSON.parse(page.calls.at(-1)!).args).toEqual({ event: "sync", eventId: first });
  });

  it("go on to the other listeners when one throws, which the console shows", async () => {
    const page = newPage();
    let nextId = 1;
    page.answer = () => nextId++;
    const failing = await page.bridge.listen("e", () => {
      throw new Error("listener failed");
    });
    const payloads: unknown[] = [];
    const working = await page.bridge.listen("e", (event) => payloads.push(event.payload));
    page.bridge.deliver("e", [failing, working], "[1]");
    expect(payloads).toEqual([[1]]);
    expect(page.errors).toHaveLength(1);
  });

  it('keep a "__proto__" member of the payload as a member', async () => {
    const page = newPage();
    page.answer = () => 1;
    let payload: unknown;
    const id = await page.bridge.listen("e", (event) => (payload = event.payload));
    page.bridge.deliver("e", [id], '{"__proto__":{"polluted":true}}');
    expect(Object.keys(payload as object)).toEqual(["__proto__"]);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });
});

describe("a drag region", () => {
  const dragRegions = `
    <div id="region" data-drag-region><button id="inside">Close</button></div>
    <div id="marked-true" data-drag-region="true"></div>
    <div id="marked-false" data-drag-region="false"></div>
    <div id="plain"></div>`;
  it.each([
    ["a press on a region", "region", 0, 1, "plugin:window|start_dragging"],
    ["a double press on a region", "region", 0, 2, "plugin:window|internal_toggle_maximize"],
    ["a press on a region marked true", "marked-true", 0, 1, "plugin:window|start_dragging"],
    ["a triple press on a region", "region", 0, 3, null],
    ["a right press on a region", "region", 2, 1, null],
    ["a middle press on a region", "region", 1, 1, null],
    ["a press on a button inside a region", "inside", 0, 1, null],
    ["a press on a region marked false", "marked-false", 0, 1, null],
    ["a press outside every region", "plain", 0, 1, null],
  ])("%s asks the host for %s", async (_, id, button, detail, cmd) => {
    const page = newPage();
    page.window.document.body.innerHTML = dragRegions;
    const reachedPage = vi.fn();
    page.window.document.addEventListener("mousedown", reachedPage, true);
    const press = new page.window.MouseEvent("mousedown", {
      bubbles: true,
      cancelable: true,
      button,
      detail,
    });
    page.window.document.getElementById(id)!.dispatchEvent(press);
    await vi.waitFor(() => expect(page.messages).toHaveLength(cmd === null ? 0 : 1));
    expect(commands(page)).toEqual(cmd === null ? [] : [cmd]);
    // A drag the host starts is the only thing the press does.
    expect(press.defaultPrevented).toBe(cmd !== null);
    expect(reachedPage).toHaveBeenCalledTimes(cmd === null ? 1 : 0);
  });
});

describe("the run key", () => {
  /** Everything a replaced global was handed, `this` included. */
  type Seen = unknown[];
  const spyOn = (seen: Seen, owner: object, name: string) => {
    const original = Reflect.get(owner, name) as (...args: unknown[]) => unknown;
    Reflect.set(owner, name, function (this: unknown, ...args: unknown[]) {
      seen.push(this, ...args);
      return Reflect.apply(original, this, args);
    });
  };
  const spyOnAll = (seen: Seen, owner: object, names: string[]) =>
    names.forEach((name) => spyOn(seen, owner, name));
  // Members that the bridge's objects have, or that fetch reads from a request's options.
  const MEMBERS = [
    "0",
    "1",
    "2",
    "3",
    "n",
    "length",
    "key",
    "cmd",
    "args",
    "body",
    "method",
    "headers",
    "signal",
  ];

  // Page scripts that replace globals once the bridge is in.
  const replacements: [string, (window: PageWindow, seen: Seen) => void][] = [
    ["JSON.stringify and JSON.parse", (w, seen) => spyOnAll(seen, w.JSON, ["stringify", "parse"])],
    [
      "Promise.prototype.then, catch and finally",
      (w, seen) => spyOnAll(seen, w.Promise.prototype, ["then", "catch", "finally"]),
    ],
    [
      "Object.prototype setters and getters",
      (w, seen) => {
        for (const name of MEMBERS)
          Object.defineProperty(w.Object.prototype, name, {
            configurable: true,
            get() {
              seen.push(this);
              return undefined;
            },
            set(value) {
              seen.push(this, value);
              Object.defineProperty(this, name, {
                value,
                writable: true,
                enumerable: true,
                configurable: true,
              });
            },
          });
      },
    ],
    [
      "Object.prototype.toJSON",
      (w, seen) => {
        Object.defineProperty(w.Object.prototype, "toJSON", {
          configurable: true,
          value(this: unknown) {
            seen.push(this);
            return this;
          },
        });
      },
    ],
    [
      "WeakMap.prototype.get and set",
      (w, seen) => spyOnAll(seen, w.WeakMap.prototype, ["get", "set", "delete"]),
    ],
    [
      "TextEncoder",
      (w, seen) => {
        spyOnAll(seen, w.TextEncoder.prototype, ["encode", "encodeInto"]);
        spyOn(seen, w, "TextEncoder");
      },
    ],
    [
      "fetch and Response.prototype.text",
      (w, seen) => (spyOn(seen, w, "fetch"), spyOn(seen, w.Response.prototype, "text")),
    ],
    [
      "the message channel",
      (w, seen) =>
        spyOn(seen, (w as unknown as FakeChannelWindow).webkit.messageHandlers.lockwell, "postMessage"),
    ],
    [
      "String.prototype methods",
      (w, seen) =>
        spyOnAll(seen, w.String.prototype, [
          "slice",
          "charCodeAt",
          "indexOf",
          "substring",
          "concat",
          "includes",
        ]),
    ],
    ["Uint8Array.prototype.subarray", (w, seen) => spyOn(seen, w.Uint8Array.prototype, "subarray")],
    ["RegExp.prototype.exec", (w, seen) => spyOn(seen, w.RegExp.prototype, "exec")],
    [
      "Reflect.apply and Object.keys",
      (w, seen) => (spyOn(seen, w.Reflect, "apply"), spyOn(seen, w.Object, "keys")),
    ],
  ];
  type FakeChannelWindow = { webkit: { messageHandlers: { lockwell: object } } };

  // Whether a value shows the key: as text, as bytes, or in any member of its own.
  const reveals = (value: unknown, visited = new Set<unknown>()): boolean => {
    if (typeof value === "string") return value.includes(TEST_KEY);
    if (typeof value === "function") return String(value).includes(TEST_KEY);
    if (typeof value !== "object" || value === null || visited.has(value)) return false;
    visited.add(value);
    if (ArrayBuffer.isView(value))
      return new TextDecoder("latin1").decode(value as Uint8Array).includes(TEST_KEY);
    return Reflect.ownKeys(value).some((name) => {
      const member = Reflect.getOwnPropertyDescriptor(value, name)!;
      return "value" in member && reveals(member.value, visited);
    });
  };

  it.each(replacements)("stays in the closure when the page replaces %s", async (_, replace) => {
    const page = newPage();
    page.answer = (cmd, args) => {
      if (cmd === "plugin:app|version") return "0.1.0";
      if (cmd === "plugin:event|listen") return 5;
      if (cmd === "fail") throw "refused";
      return (args.payload as string).length;
    };
    const seen: Seen = [];
    replace(page.window, seen);

    const { invoke, textInPieces, listen, deliver } = page.bridge;
    async function* pieces() {
      yield "y".repeat(70000);
    }
    const answers = {
      version: await invoke("plugin:app|version", {}),
      large: await invoke("plugin:event|emit", { event: "large", payload: "x".repeat(100000) }),
      pieces: await invoke("plugin:event|emit", { event: "pieces", payload: textInPieces(70000, pieces()) }),
      failed: await invoke("fail", {}).catch((error: unknown) => error),
      event: await new Promise((resolve) => {
        void listen("probe", (event) => resolve(event.payload)).then((id) =>
          deliver("probe", [id], '{"n":1}'),
        );
      }),
    };

    expect(answers).toEqual({
      version: "0.1.0",
      large: 100000,
      pieces: 70000,
      failed: "refused",
      event: { n: 1 },
    });
    expect(seen.filter((value) => reveals(value))).toEqual([]);
  });
});
