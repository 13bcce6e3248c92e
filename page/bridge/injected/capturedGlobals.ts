// Every global the bridge uses after it is injected, taken now: the host injects the script at
// document start, before any page script runs, so a page script that later replaces JSON, Promise,
// String, TextEncoder or WeakMap methods, the channel or fetch is never handed a call, whose text
// carries the key, nor a reply. Methods are called through the `apply` taken here, never looked up
// again on their receivers.
import { messageHandlerName } from "./callChannel";

export const { apply } = Reflect;

export const { stringify, parse } = JSON;
export const { keys: ownKeys, freeze } = Object;
export const asyncIterator: typeof Symbol.asyncIterator = Symbol.asyncIterator;
export const NativePromise = Promise;
export const Bytes = Uint8Array;

const nativeThen = Promise.prototype.then;
export const then = <T, R>(
  promise: PromiseLike<T>,
  onFulfilled?: (value: T) => R | PromiseLike<R>,
  onRejected?: (reason: unknown) => R | PromiseLike<R>,
): Promise<R> => apply(nativeThen, promise, [onFulfilled, onRejected]);

const { slice, charCodeAt, indexOf } = String.prototype;
export const sliceOf = (text: string, start: number, end?: number): string =>
  apply(slice, text, [start, end]);
export const unitOf = (text: string, index: number): number => apply(charCodeAt, text, [index]);
export const indexIn = (text: string, search: string, from: number): number =>
  apply(indexOf, text, [search, from]);

const exec = RegExp.prototype.exec;
export const matches = (pattern: RegExp, text: string): boolean => apply(exec, pattern, [text]) !== null;

const encoder = new TextEncoder();
const { encodeInto } = TextEncoder.prototype;
export const encodeText = (text: string, into: Uint8Array): TextEncoderEncodeIntoResult =>
  apply(encodeInto, encoder, [text, into]);
const { subarray } = Uint8Array.prototype;
export const bytesOf = (bytes: Uint8Array, start: number, end?: number): Uint8Array =>
  apply(subarray, bytes, [start, end]);

const { get: mapGet, set: mapSet, delete: mapDelete } = WeakMap.prototype;
export const weakGet = <K extends object, V>(map: WeakMap<K, V>, key: K): V | undefined =>
  apply(mapGet, map, [key]);
export const weakSet = <K extends object, V>(map: WeakMap<K, V>, key: K, value: V): void =>
  void apply(mapSet, map, [key, value]);
export const weakDelete = <K extends object, V>(map: WeakMap<K, V>, key: K): void =>
  void apply(mapDelete, map, [key]);

interface ScriptMessageChannel {
  /** Resolves with the host's reply to the message. */
  postMessage(text: string): Promise<string>;
}
interface WebKitWindow {
  webkit: { messageHandlers: Record<string, ScriptMessageChannel> };
}
const channel = (window as unknown as WebKitWindow).webkit.messageHandlers[messageHandlerName]!;
export const postMessage: (text: string) => Promise<string> = channel.postMessage.bind(channel);

const request = window.fetch;
export const fetchFromPage = (path: string, init: RequestInit): Promise<Response> =>
  apply(request, window, [path, init]);
const responseText = Response.prototype.text;
export const textOf = (response: Response): Promise<string> => apply(responseText, response, []);

const later = window.setTimeout;
export const nextTask = (): Promise<void> =>
  new NativePromise<void>((resolve) => void apply(later, window, [resolve, 0]));
