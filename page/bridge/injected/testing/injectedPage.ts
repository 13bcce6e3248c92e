import { JSDOM, VirtualConsole, type DOMWindow } from "jsdom";
import type { InjectedBridge } from "../bridge";
import type { InjectedScript } from "../build";

// A fresh page with the built script injected under a test key, and a fake host behind its two
// channels: script messages answered with a reply, and parts POSTed to the page's origin, gathered
// as the host gathers them.

export const TEST_KEY = "0123456789abcdef".repeat(4);

export type PageWindow = DOMWindow & { __lockwell: InjectedBridge };

export interface InjectedPage {
  readonly window: PageWindow;
  readonly bridge: InjectedBridge;
  /** Every script message, as posted. */
  readonly messages: string[];
  /** Every part, as posted. */
  readonly parts: string[];
  /** The text of every call the host ran, in the order it ran them. */
  readonly calls: string[];
  /** What the page wrote to its console with console.error. */
  readonly errors: unknown[];
  /** Answers a call: a value for an ok reply; a throw for an err reply. Null for every call at first. */
  answer: (cmd: string, args: Record<string, unknown>) => unknown;
  /** Holds back the answers to parts posted from now on until the returned function is called. */
  holdParts(): () => void;
  close(): void;
}

// The members of a request's options that fetch reads, besides the method and body.
const REQUEST_OPTIONS = [
  "headers",
  "signal",
  "cache",
  "credentials",
  "integrity",
  "keepalive",
  "mode",
  "redirect",
  "referrer",
  "referrerPolicy",
  "window",
  "duplex",
  "priority",
];

const PART = /^([0-9a-f]{64})([+.])(\d+),(\d+),/;

export function injectedPage(script: InjectedScript): InjectedPage {
  const errors: unknown[] = [];
  const virtualConsole = new VirtualConsole();
  virtualConsole.on("error", (error: unknown) => errors.push(error));
  const dom = new JSDOM("<!doctype html><body></body>", {
    runScripts: "outside-only",
    url: "http://127.0.0.1/",
    virtualConsole,
  });
  const window = dom.window as PageWindow;
  const messages: string[] = [];
  const parts: string[] = [];
  const calls: string[] = [];
  let gate: Promise<void> | null = null;

  const reply = (text: string): string => {
    let call: { key?: unknown; cmd: string; args: Record<string, unknown> };
    try {
      call = JSON.parse(text);
    } catch {
      return JSON.stringify({ err: "Malformed call" });
    }
    if (call.key !== TEST_KEY) return JSON.stringify({ err: "Call refused" });
    calls.push(text);
    try {
      return JSON.stringify({ ok: page.answer(call.cmd, call.args) ?? null });
    } catch (error) {
      return JSON.stringify({ err: error });
    }
  };

  // The call being gathered: its pieces by index, and how many it has once its last part is in.
  let gathering = { call: 0, pieces: new Map<number, string>(), count: Infinity };
  const takePart = (part: string): string => {
    const header = PART.exec(part);
    if (!header || header[1] !== TEST_KEY) return JSON.stringify({ err: "Call refused" });
    const [head, , flag, call, index] = header;
    if (Number(call) !== gathering.call)
      gathering = { call: Number(call), pieces: new Map(), count: Infinity };
    gathering.pieces.set(Number(index), part.slice(head.length));
    if (flag === ".") gathering.count = Number(index) + 1;
    if (gathering.pieces.size < gathering.count) return "";
    const pieces = [...gathering.pieces].sort(([a], [b]) => a - b).map(([, piece]) => piece);
    return reply(pieces.join(""));
  };

  class FakeResponse {
    readonly #body: string;
    constructor(body: string) {
      this.#body = body;
    }
    async text(): Promise<string> {
      return this.#body;
    }
  }

  const fetch = async (path: string, options: RequestInit): Promise<FakeResponse> => {
    for (const name of REQUEST_OPTIONS) void (options as Record<string, unknown>)[name];
    if (path !== "/.lockwell/call" || options.method !== "POST") throw new TypeError("Load failed");
    // The request copies its body as it is made, as the engine's does.
    const part = new TextDecoder().decode(options.body as Uint8Array);
    parts.push(part);
    const answer = takePart(part);
    if (gate) await gate;
    return new FakeResponse(answer);
  };

  const postMessage = async (text: string): Promise<string> => {
    messages.push(text);
    return reply(text);
  };

  Object.assign(window, {
    webkit: { messageHandlers: { lockwell: { postMessage } } },
    fetch,
    Response: FakeResponse,
  });
  window.eval(script.beforeKey + TEST_KEY + script.afterKey);

  const page: InjectedPage = {
    window,
    bridge: window.__lockwell,
    messages,
    parts,
    calls,
    errors,
    answer: () => null,
    holdParts() {
      let release = () => {};
      gate = new Promise((resolve) => {
        release = () => {
          gate = null;
          resolve();
        };
      });
      return release;
    },
    close: () => window.close(),
  };
  return page;
}
