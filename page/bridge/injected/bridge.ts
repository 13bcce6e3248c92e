// The bridge the host injects into its own page at document start, top frame only: it defines
// `window.__lockwell`, through which the page calls the host. The run key lives only inside this
// script's closure: page scripts can call the bridge but cannot read the key, and a frame or script
// that does not have it gets every call refused.
import type { HostEvent, LockwellBridge, TextInPieces } from "../../core/bridge";
import { callPartChars, callRequestPath, largeCallChars } from "./callChannel";
import {
  Bytes,
  NativePromise,
  apply,
  asyncIterator,
  bytesOf,
  encodeText,
  fetchFromPage,
  freeze,
  indexIn,
  matches,
  nextTask,
  ownKeys,
  parse,
  postMessage,
  sliceOf,
  stringify,
  textOf,
  then,
  unitOf,
  weakDelete,
  weakGet,
  weakSet,
} from "./capturedGlobals";
import { listenForDragRegions } from "./dragRegions";

// The host writes the run key into the built script in place of this name (see build.ts).
declare const __LOCKWELL_RUN_KEY__: string;
const runKey = __LOCKWELL_RUN_KEY__;

// The call text is assembled from strings rather than stringified as one object: an inherited
// toJSON would otherwise be handed the object that holds the key.
const callPrefix = '{"key":"' + runKey + '","cmd":';

type Handler = (event: HostEvent<unknown>) => void;
const handlers = new Map<unknown, Handler>();
let nextCallback = 1;

// A text the page is still making (see textInPieces): the pieces it has so far, in order, as
// { n, 0: …, 1: … }, without a prototype like every object here that holds a call's text.
interface PiecedText {
  n: number;
  [index: number]: string;
  length: number;
  received: number;
  iterator: AsyncIterator<unknown>;
  next: AsyncIterator<unknown>["next"];
  asked: Promise<IteratorResult<unknown>> | null;
  over: boolean;
}
// A call's text as the strings it is made of, in order: { n, 0: …, 1: … }. Without a prototype,
// so that no setter a page script puts on Object.prototype sees them as they are added.
interface Texts {
  n: number;
  [index: number]: string | PiecedText;
}
interface CallTexts extends Texts {
  pieced: boolean;
}

// A large call travels on another channel than the script messages, and the two do not keep
// each other's order: calls made while one is on its way are held back until it is answered, so
// the host still receives every call in the order the page made it (a set before its save).
let ahead: Promise<void> | null = null;
// Without a prototype, no getter that a page script puts on Object.prototype is asked for a
// member of the request, and so none sees its body.
const postBody = (body: Uint8Array): Promise<string> =>
  then(fetchFromPage(callRequestPath, { __proto__: null, method: "POST", body } as RequestInit), textOf);
const totalLength = (texts: Texts): number => {
  let total = 0;
  for (let i = 0; i < texts.n; i += 1) total += texts[i]!.length;
  return total;
};
// Among the texts may be texts in pieces, which hold the pieces they have so far the same way;
// only units that have arrived are ever read.
const unitAt = (texts: Texts, at: number): number => {
  for (let i = 0, start = 0; i < texts.n; start += texts[i]!.length, i += 1)
    if (at < start + texts[i]!.length) {
      const text = texts[i]!;
      return typeof text === "string" ? unitOf(text, at - start) : unitAt(text, at - start);
    }
  return 0;
};
// Hands `visit` the slices of the strings that make up units [from, to) of the call's text.
const eachSlice = (texts: Texts, from: number, to: number, visit: (text: string) => void): void => {
  for (let i = 0, start = 0; i < texts.n && start < to; start += texts[i]!.length, i += 1) {
    const end = start + texts[i]!.length;
    if (end <= from) continue;
    const text = texts[i]!;
    if (typeof text !== "string") eachSlice(text, from - start, to - start, visit);
    else visit(sliceOf(text, from > start ? from - start : 0, (to < end ? to : end) - start));
  }
};
const cut = (texts: Texts, from: number, to: number): string => {
  let piece = "";
  eachSlice(texts, from, to, (text) => {
    piece += text;
  });
  return piece;
};
// JSON.stringify writes a text as it is, between quotation marks, unless it holds one of these;
// of the surrogates only lone ones are escaped, but any sends the text the usual way.
// eslint-disable-next-line no-control-regex -- the control characters are what JSON escapes
const escaped = /["\\\u0000-\u001f\ud800-\udfff]/;
// Stands for a long text in the arguments' JSON while it is written; never leaves this script.
const marker = crypto.getRandomValues(new Uint32Array(4)).join("-");
const quotedMarker = '"' + marker + '"';

// A text the page is still making, and knows the length of, such as a large vault's cipher text:
// the call's parts go as its pieces arrive, so the page makes each piece while the one before is
// on its way. The page passes the token `textInPieces` gives in the text's place, as a top-level
// argument of one call. The pieces come from an async iterator, as strings that JSON writes as
// they are; the next is asked for as soon as one is in.
const inPieces = new WeakMap<object, PiecedText>();
const textInPieces = (length: number, pieces: AsyncIterable<string>): TextInPieces => {
  if (typeof length !== "number" || length >>> 0 !== length)
    throw new TypeError("A text in pieces needs its length");
  const iterator: AsyncIterator<unknown> = apply(pieces[asyncIterator], pieces, []);
  const token = freeze({ __proto__: null });
  const text = {
    __proto__: null,
    n: 0,
    length,
    received: 0,
    iterator,
    next: iterator.next,
    asked: null,
    over: false,
  } as PiecedText;
  weakSet(inPieces, token, text);
  return token as unknown as TextInPieces;
};
const piecesOf = (value: unknown): PiecedText | undefined =>
  typeof value === "object" && value !== null ? weakGet(inPieces, value) : undefined;
const piecesRefused = () =>
  new TypeError("A text in pieces was longer or shorter than it said, or needs escaping");
const askPiece = (text: PiecedText): void => {
  text.asked = apply(text.next, text.iterator, []);
};
// Takes pieces until the text holds units [0, to) of its own, and once it is whole, until its
// iterator says it is done.
const takePieces = async (text: PiecedText, to: number): Promise<void> => {
  const want = to < text.length ? to : text.length;
  while (text.received < want || (want === text.length && !text.over)) {
    const { done, value } = await text.asked!;
    text.asked = null;
    if (text.received === text.length) {
      if (!done) throw piecesRefused();
      text.over = true;
      return;
    }
    if (
      done ||
      typeof value !== "string" ||
      value.length > text.length - text.received ||
      matches(escaped, value)
    )
      throw piecesRefused();
    text[text.n] = value;
    text.n += 1;
    text.received += value.length;
    askPiece(text);
  }
};
// Until the call's texts in pieces hold units [0, to) of its text.
const arrive = async (texts: Texts, to: number): Promise<void> => {
  for (let i = 0, start = 0; i < texts.n && start < to; start += texts[i]!.length, i += 1) {
    const text = texts[i]!;
    if (typeof text !== "string") await takePieces(text, to - start);
  }
};
// A call given up on lets the page's iterators end, as a loop that breaks off would.
const quietly = (run: () => unknown): void =>
  void then(new NativePromise((resolve) => resolve(run())), undefined, () => {});
const abandon = (texts: Texts): void => {
  for (let i = 0; i < texts.n; i += 1) {
    const text = texts[i]!;
    if (typeof text === "string" || text.over) continue;
    const { asked, iterator } = text;
    text.over = true;
    text.asked = null;
    if (asked !== null) quietly(() => asked);
    // An iterator without `return` throws here, which ends as quietly.
    quietly(() => apply(iterator.return!, iterator, []));
  }
};

const hasLongText = (args: unknown): boolean => {
  if (typeof args !== "object" || args === null) return false;
  const names = ownKeys(args);
  for (let i = 0; i < names.length; i += 1) {
    const value: unknown = (args as Record<string, unknown>)[names[i]!];
    if ((typeof value === "string" && value.length >= callPartChars) || piecesOf(value) !== undefined)
      return true;
  }
  return false;
};
// The call's text: the head (key and command), the arguments' JSON, which may run to megabytes,
// and a closing brace. A text among the arguments as long as a part, and written as it is, stays
// a string of its own in place of a marker, so stringify neither scans nor copies it; so does a
// text in pieces. Only arguments that hold such a text go through the replacer, which slows
// stringify on every value.
const callTexts = (cmd: string, args: unknown): CallTexts => {
  const texts = { __proto__: null, n: 0, pieced: false } as CallTexts;
  const add = (text: string | PiecedText) => {
    texts[texts.n] = text;
    texts.n += 1;
  };
  add(callPrefix + stringify(cmd) + ',"args":');
  const long = { __proto__: null, n: 0 } as Texts;
  const keepLong = (_name: string, value: unknown): unknown => {
    const pieced = piecesOf(value);
    if (pieced !== undefined) {
      // One call takes it: its pieces are read once.
      weakDelete(inPieces, value as object);
      texts.pieced = true;
    } else if (typeof value !== "string" || value.length < callPartChars || matches(escaped, value))
      return value;
    long[long.n] = pieced ?? (value as string);
    long.n += 1;
    return marker;
  };
  const json = "" + (hasLongText(args) ? stringify(args, keepLong) : stringify(args));
  let from = 0;
  for (let k = 0; k < long.n; k += 1) {
    const at = indexIn(json, quotedMarker, from);
    add(sliceOf(json, from, at + 1));
    const text = long[k]!;
    add(text);
    if (typeof text !== "string") askPiece(text);
    from = at + quotedMarker.length - 1;
  }
  add(sliceOf(json, from) + "}");
  return texts;
};
// A large call's parts are cut from its strings as they are, so the megabytes are never copied
// into one string, and each is posted in a task of its own without waiting for the host to take
// the one before: the host reads them side by side and puts each in its place. A part never ends
// between the two halves of a character beyond the BMP: it travels as UTF-8, where a lone half
// would be lost.
//
// A part is written as UTF-8 straight from those strings into memory that every part uses again:
// the request copies its body when it is made. A text body would first be joined into one string
// and then encoded into new memory, which took a third of the time of posting a part.
let partBytes = new Bytes(0);
const encodePart = (head: string, texts: Texts, from: number, to: number): Uint8Array => {
  for (;;) {
    let written = 0;
    let fits = true;
    const put = (text: string) => {
      if (!fits) return;
      const result = encodeText(text, bytesOf(partBytes, written));
      written += result.written;
      fits = result.read === text.length;
    };
    put(head);
    eachSlice(texts, from, to, put);
    if (fits) return bytesOf(partBytes, 0, written);
    // Most parts are plain ASCII, a byte a unit behind a head of a few dozen; three bytes for
    // every unit of UTF-16 always do.
    partBytes = new Bytes(partBytes.length === 0 ? callPartChars + 256 : 3 * (head.length + to - from));
  }
};
let largeCalls = 0;
const postParts = async (texts: CallTexts, total: number): Promise<string> => {
  const call = ++largeCalls;
  const answers = { __proto__: null } as Record<number, Promise<string>>;
  let parts = 0;
  let failed = false;
  let failure: unknown;
  try {
    for (let at = 0; at < total; parts += 1) {
      if (parts > 0) await nextTask();
      let end = at + callPartChars;
      const last = end >= total;
      if (last) end = total;
      if (texts.pieced) await arrive(texts, end);
      if (!last) {
        const unit = unitAt(texts, end - 1);
        if (unit >= 0xd800 && unit <= 0xdbff) end -= 1;
      }
      const head = runKey + (last ? "." : "+") + call + "," + parts + ",";
      answers[parts] = postBody(encodePart(head, texts, at, end));
      at = end;
    }
  } catch (error) {
    // A text in pieces failed. The host drops the parts it has of this call when the next large
    // call starts.
    failed = true;
    failure = error;
    abandon(texts);
  }
  // The host answers every part: with nothing while the call is incomplete, with its refusal, or,
  // for the part that completes the call, with the call's answer. The next large call starts only
  // once all are in, so no part of this one can arrive among its parts.
  let reply = "";
  for (let part = 0; part < parts; part += 1) {
    try {
      const text = await answers[part]!;
      if (reply === "") reply = text;
    } catch (error) {
      if (!failed) {
        failed = true;
        failure = error;
      }
    }
  }
  if (failed) throw failure;
  return reply;
};
const send = (texts: CallTexts): Promise<string> => {
  if (ahead !== null) return then(ahead, () => send(texts));
  const total = totalLength(texts);
  if (!texts.pieced && total < largeCallChars) return postMessage(cut(texts, 0, total));
  const answer = postParts(texts, total);
  const settled = then(
    answer,
    () => {},
    () => {},
  );
  ahead = settled;
  then(settled, () => {
    if (ahead === settled) ahead = null;
  });
  return answer;
};

const invoke = (cmd: string, args: unknown = {}): Promise<unknown> =>
  then(send(callTexts(cmd, args)), (text) => {
    const reply = parse(text);
    if ("err" in reply) throw reply.err;
    return reply.ok;
  });

const listen = async (event: string, handler: Handler): Promise<number> => {
  const callback = nextCallback++;
  const id = await invoke("plugin:event|listen", { event, target: { kind: "Any" }, handler: callback });
  handlers.set(id, handler);
  return id as number;
};

const unlisten = (event: string, id: number): Promise<void> => {
  handlers.delete(id);
  return invoke("plugin:event|unlisten", { event, eventId: id }) as Promise<void>;
};

// The payload arrives as JSON text: parsed, a "__proto__" member stays an own property, where
// an object literal would have set the prototype.
const deliver = (event: string, ids: readonly number[], payloadText: string): void => {
  const payload: unknown = parse(payloadText);
  for (const id of ids) {
    const handler = handlers.get(id);
    if (handler) {
      try {
        handler({ event, id, payload });
      } catch (error) {
        console.error(error);
      }
    }
  }
};

// The page's bridge, and the function the host's event scripts call.
const injected = { invoke, textInPieces, listen, unlisten, deliver } satisfies LockwellBridge & {
  deliver: typeof deliver;
};
export type InjectedBridge = typeof injected;
Object.defineProperty(window, "__lockwell", {
  value: freeze(injected),
  writable: false,
  configurable: false,
  enumerable: false,
});

listenForDragRegions(invoke);
