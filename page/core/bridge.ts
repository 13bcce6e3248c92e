// The only module that touches the functions the host injects at document start. Everything else
// in the page goes through these wrappers, so a fake host in tests only has to replace the global.

/** What a page listener receives for one host event. */
export interface HostEvent<T> {
  event: string;
  /** The subscription that delivered it. */
  id: number;
  payload: T;
}

/** A text the page is still making, passed to `invoke` in its place. */
export type TextInPieces = { readonly __textInPieces: unique symbol };

/** The shape of `window.__lockwell` as the host's injected script defines it. */
export interface LockwellBridge {
  /** Resolves with the command's JSON result; rejects with its error value (a text for host errors). */
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  /**
   * Stands for a text of `length` characters among the top-level arguments of one `invoke`, which
   * sends each piece as it comes. The pieces must need no escaping in JSON; a call whose pieces add
   * up to another length, or need escaping, fails.
   */
  textInPieces(length: number, pieces: AsyncIterable<string>): TextInPieces;
  /** Subscribes the handler and resolves with the subscription id. */
  listen(event: string, handler: (event: HostEvent<unknown>) => void): Promise<number>;
  /** Ends one subscription. */
  unlisten(event: string, id: number): Promise<void>;
}

declare global {
  interface Window {
    __lockwell?: LockwellBridge;
  }
}

function bridge(): LockwellBridge {
  // Read on every call rather than at import: the host defines it before the page's script, and
  // tests install a new fake per case.
  const injected = window.__lockwell;
  if (!injected) throw new Error("The host bridge is not available");
  return injected;
}

/** Calls a host command; the result is whatever the host answers, unchecked. */
export async function invoke<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return (await bridge().invoke(cmd, args)) as T;
}

/**
 * A text argument of `invoke` whose pieces are still being made: each goes on to the host while the
 * next is made. For one call only.
 */
export function textInPieces(length: number, pieces: AsyncIterable<string>): TextInPieces {
  return bridge().textInPieces(length, pieces);
}

export async function listen<T>(event: string, handler: (event: HostEvent<T>) => void): Promise<number> {
  return bridge().listen(event, handler as (event: HostEvent<unknown>) => void);
}

export async function unlisten(event: string, id: number): Promise<void> {
  return bridge().unlisten(event, id);
}

/** The text of a rejected call: the host rejects with its error text, the bridge with an Error. */
export function rejectionText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  return String(error);
}
