import { invoke, rejectionText, type TextInPieces } from "./bridge";

// Every operation but getStore swallows its failure after logging it: a store problem must never
// take a screen down. The logged error comes from the host or the bridge and never holds a value.

const STORE_PATH = "lockwell_secure.dat";

let store: Promise<number> | null = null;

/** The handle of the page's one store, loaded on first use. Logs and rethrows a failed load. */
export function getStore(): Promise<number> {
  // Holding the promise rather than the handle makes concurrent first calls share one load.
  store ??= invoke<number>("plugin:store|load", {
    path: STORE_PATH,
    options: { autoSave: false, defaults: {} },
  }).catch((error: unknown) => {
    store = null;
    console.error("Failed to load secure store:", error);
    throw error;
  });
  return store;
}

/** Why a store operation failed, in the host's or the bridge's words; null when it succeeded. */
export type StoreFailure = string | null;

export async function setSecureItem(key: string, value: string | TextInPieces): Promise<StoreFailure> {
  try {
    const rid = await getStore();
    await invoke("plugin:store|set", { rid, key, value });
    return null;
  } catch (error) {
    console.error(`Failed to save secure item (${key}):`, error);
    return rejectionText(error);
  }
}

/** What a read of one key found. */
export type StoredText = { status: "present"; value: string } | { status: "absent" } | { status: "failed" };

/**
 * Reads a key, keeping "nothing stored" apart from "could not be read" (logged). A caller that
 * writes the key back after reading it must not take a failed read for an empty value.
 */
export async function readSecureItem(key: string): Promise<StoredText> {
  try {
    const rid = await getStore();
    const [value] = await invoke<[unknown, boolean]>("plugin:store|get", { rid, key });
    if (value === null || value === "") return { status: "absent" };
    // The page only ever stores texts; anything else means the file was damaged or edited.
    if (typeof value !== "string") throw new TypeError("The stored value is not a text");
    return { status: "present", value };
  } catch (error) {
    console.error(`Failed to get secure item (${key}):`, error);
    return { status: "failed" };
  }
}

/** The stored text, or null when the key is absent, empty or unreadable. */
export async function getSecureItem(key: string): Promise<string | null> {
  const read = await readSecureItem(key);
  return read.status === "present" ? read.value : null;
}

export async function saveStore(): Promise<StoreFailure> {
  try {
    const rid = await getStore();
    await invoke("plugin:store|save", { rid });
    return null;
  } catch (error) {
    console.error("Failed to write vault to disk:", error);
    return rejectionText(error);
  }
}

export async function clearSecureStore(): Promise<void> {
  try {
    const rid = await getStore();
    await invoke("plugin:store|clear", { rid });
    await invoke("plugin:store|save", { rid });
  } catch (error) {
    console.error("Failed to clear secure store:", error);
  }
}

/**
 * Whether the store file was there but could not be read; the next save keeps it as a backup
 * beside the new one. False when even that cannot be learned (logged).
 */
export async function storeFileUnreadable(): Promise<boolean> {
  try {
    const rid = await getStore();
    return (await invoke<boolean>("plugin:store|unreadable_file", { rid })) === true;
  } catch (error) {
    console.error("Failed to check the secure store file:", error);
    return false;
  }
}
