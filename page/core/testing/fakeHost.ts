import { sha256 } from "@noble/hashes/sha2.js";
import type { HostEvent, LockwellBridge, TextInPieces } from "../bridge";
import { decodeBase64, encodeBase64 } from "../base64";

// An in-memory stand-in for the host behind `window.__lockwell`, for page tests: the store service
// for one store (handle 1), the sync, key derivation and clipboard commands and event delivery,
// with hooks to fail, hold or answer chosen commands.

/** What the fake's `get_sync_connection_string` answers unless told otherwise. */
export const FAKE_CONNECTION_STRING = "http://192.0.2.2:8080";

export interface FakeHost {
  /** The store's in-memory map. */
  readonly entries: Map<string, unknown>;
  /** The store as the last save wrote it; null before the first save. */
  readonly saved: Record<string, unknown> | null;
  /** Every command call, in the order the page issued them. */
  readonly calls: { cmd: string; args: Record<string, unknown> }[];
  /** What the store reports about its file: true when it was there but could not be read. */
  unreadableFile: boolean;
  /**
   * Commands that reject with the given error value instead of running; a store command named with
   * a key ("plugin:store|set vault_salt") fails for that key only.
   */
  readonly failures: Map<string, unknown>;
  /** Every vault `seed_desktop_vault` was given, in order. */
  readonly seeded: unknown[];
  /** Answers that replace or add commands, by name. */
  readonly answers: Map<string, (args: Record<string, unknown>) => unknown>;
  /** The most calls that were ever awaiting their answer at the same time. */
  readonly maxInFlight: number;
  /** Calls of this command wait (before they run) until the returned function is called. */
  hold(cmd: string): () => void;
  /** Delivers an event to every current listener of that name. */
  emit(event: string, payload: unknown): void;
  /** How many listeners of that name there are now. */
  listenerCount(event: string): number;
}

const STORE_RID = 1;

// The host's limits for "plugin:kdf|argon2", refused alike so the page's checks meet the same edges.
const ARGON2_LIMITS = { memory: [8192, 1048576], iterations: [1, 50], parallelism: [1, 8] } as const;

/** The arguments of "plugin:kdf|argon2" once checked as the host checks them. */
function checkedArgon2(args: Record<string, unknown>) {
  if (args.type !== "id" && args.type !== "d") throw `argon2: invalid type`;
  for (const [name, [least, most]] of Object.entries(ARGON2_LIMITS)) {
    const value = args[name];
    if (!Number.isInteger(value) || (value as number) < least || (value as number) > most)
      throw `argon2: invalid ${name}`;
  }
  const salt = typeof args.salt === "string" ? decodeBase64(args.salt) : null;
  if (salt === null || salt.length < 8) throw "argon2: invalid salt";
  const password = typeof args.password === "string" ? decodeBase64(args.password) : null;
  if (password === null) throw "argon2: invalid password";
  const length = args.length ?? 32;
  if (!Number.isInteger(length) || (length as number) < 4) throw "argon2: invalid length";
  return { salt, password, length: length as number };
}

/**
 * A fast, deterministic stand-in for the host's Argon2id: SHA-256 over the parameters, salt and
 * password, so a test sees a different key for any change of them. Refuses what the host refuses.
 */
async function fakeArgon2(args: Record<string, unknown>): Promise<string> {
  checkedArgon2(args);
  const label = `${String(args.type)}:${String(args.memory)}:${String(args.iterations)}:${String(args.parallelism)}:`;
  return encodeBase64(sha256(new TextEncoder().encode(label + args.salt + ":" + args.password)));
}

/** Node's Argon2, for tests whose keys other programs must derive alike (KeePass databases). */
async function realArgon2(args: Record<string, unknown>): Promise<string> {
  const { salt, password, length } = checkedArgon2(args);
  const { argon2 } = await import("node:crypto");
  const key = await new Promise<Uint8Array>((resolve, reject) =>
    argon2(
      args.type === "d" ? "argon2d" : "argon2id",
      {
        message: password,
        nonce: salt,
        memory: args.memory as number,
        passes: args.iterations as number,
        parallelism: args.parallelism as number,
        tagLength: length,
      },
      (error, derived) => (error ? reject(error) : resolve(derived)),
    ),
  );
  return encodeBase64(key);
}

/** What `copy_secret` accepts as its delay: null for never, or 1 s to an hour in whole milliseconds. */
function checkClearDelay(clearAfterMs: unknown) {
  if (clearAfterMs === null) return;
  if (
    !Number.isInteger(clearAfterMs) ||
    (clearAfterMs as number) < 1000 ||
    (clearAfterMs as number) > 3_600_000
  )
    throw "copy_secret: invalid clearAfterMs";
}

// Listener ids run on across hosts: a component of an earlier test may stop listening only after
// the next test has installed its host, and must not take that test's listener with it.
let nextListener = 1;

export interface FakeHostOptions {
  /** Derive real Argon2 keys, at their real cost, instead of the fast stand-in. */
  realArgon2?: boolean;
}

export function installFakeHost(options: FakeHostOptions = {}): FakeHost {
  const entries = new Map<string, unknown>();
  const failures = new Map<string, unknown>();
  const answers: FakeHost["answers"] = new Map();
  const holds = new Map<string, Promise<void>>();
  const listeners = new Map<number, { event: string; handler: (event: HostEvent<unknown>) => void }>();
  const calls: FakeHost["calls"] = [];
  const seeded: unknown[] = [];
  let saved: Record<string, unknown> | null = null;
  let unreadableFile = false;
  let inFlight = 0;
  let maxInFlight = 0;

  function entryKey(args: Record<string, unknown>): string {
    if (args.rid !== STORE_RID) throw `Store ${String(args.rid)} not found`;
    return String(args.key);
  }

  // Texts in pieces, read whole before their call runs, as the host receives them.
  const textsInPieces = new Map<unknown, { length: number; pieces: AsyncIterable<string> }>();
  async function wholeArgs(args: Record<string, unknown>): Promise<Record<string, unknown>> {
    const whole: Record<string, unknown> = {};
    for (const [name, value] of Object.entries(args)) {
      const text = textsInPieces.get(value);
      if (text === undefined) {
        whole[name] = value;
        continue;
      }
      textsInPieces.delete(value);
      let joined = "";
      for await (const piece of text.pieces) joined += piece;
      if (joined.length !== text.length)
        throw new TypeError("A text in pieces was longer or shorter than it said");
      whole[name] = joined;
    }
    return whole;
  }

  const commands: Record<string, (args: Record<string, unknown>) => unknown> = {
    "plugin:store|load": () => STORE_RID,
    "plugin:store|get": (args) => {
      const key = entryKey(args);
      return [entries.get(key) ?? null, entries.has(key)];
    },
    "plugin:store|set": (args) => {
      entries.set(entryKey(args), args.value);
      return null;
    },
    "plugin:store|save": (args) => {
      entryKey(args);
      saved = structuredClone(Object.fromEntries(entries));
      unreadableFile = false;
      return null;
    },
    "plugin:store|unreadable_file": (args) => {
      entryKey(args);
      return unreadableFile;
    },
    "plugin:store|clear": (args) => {
      entryKey(args);
      entries.clear();
      return null;
    },
    hold_window_close: () => null,
    begin_sync_visit: () => null,
    end_sync_visit: () => null,
    answer_sync_request: () => null,
    get_sync_connection_string: () => FAKE_CONNECTION_STRING,
    seed_desktop_vault: ({ vault }) => {
      seeded.push(vault);
      return null;
    },
    "plugin:kdf|argon2": options.realArgon2 ? realArgon2 : fakeArgon2,
    copy_secret: ({ text, clearAfterMs }) => {
      if (typeof text !== "string") throw "copy_secret: invalid text";
      checkClearDelay(clearAfterMs);
      return null;
    },
    clear_secret_clipboard: () => null,
  };

  const bridge: LockwellBridge = {
    async invoke(cmd, given) {
      const call = { cmd, args: given };
      calls.push(call);
      inFlight += 1;
      maxInFlight = Math.max(maxInFlight, inFlight);
      try {
        const args = await wholeArgs(given);
        call.args = args;
        // Answers always come later, as they do over the real bridge.
        await (holds.get(cmd) ?? Promise.resolve());
        const failing = [`${cmd} ${String(args.key)}`, cmd].find((name) => failures.has(name));
        if (failing !== undefined) throw failures.get(failing);
        const command = answers.get(cmd) ?? commands[cmd];
        if (!command) throw `Command ${cmd} not found`;
        return await command(args);
      } finally {
        inFlight -= 1;
      }
    },
    textInPieces(length, pieces) {
      const token = Object.freeze({}) as TextInPieces;
      textsInPieces.set(token, { length, pieces });
      return token;
    },
    async listen(event, handler) {
      const id = nextListener++;
      listeners.set(id, { event, handler });
      return id;
    },
    async unlisten(_event, id) {
      listeners.delete(id);
    },
  };
  window.__lockwell = bridge;

  return {
    entries,
    failures,
    seeded,
    answers,
    calls,
    get saved() {
      return saved;
    },
    get maxInFlight() {
      return maxInFlight;
    },
    get unreadableFile() {
      return unreadableFile;
    },
    set unreadableFile(value) {
      unreadableFile = value;
    },
    hold(cmd) {
      let release = () => {};
      holds.set(
        cmd,
        new Promise((resolve) => {
          release = () => {
            holds.delete(cmd);
            resolve();
          };
        }),
      );
      return release;
    },
    emit(event, payload) {
      for (const [id, listener] of listeners) {
        if (listener.event === event) listener.handler({ event, id, payload });
      }
    },
    listenerCount(event) {
      return [...listeners.values()].filter((listener) => listener.event === event).length;
    },
  };
}
