import { decodeBase64, encodeBase64 } from "./base64";
import { invoke } from "./bridge";

/** A file the user picked to import: its name alone (never its path) and its bytes. */
export interface PickedFile {
  name: string;
  bytes: Uint8Array;
}

/**
 * Asks the host for a file to import through the system's open dialog; null when the user
 * cancelled. The host refuses a file over 50 MB before reading it; a refusal rejects with its text.
 */
export async function pickImportFile(): Promise<PickedFile | null> {
  const picked = await invoke<{ name: string; data: string } | null>("open_import_file", {});
  if (picked === null) return null;
  const bytes = decodeBase64(picked.data);
  if (bytes === null) throw new Error("The file could not be read.");
  return { name: picked.name, bytes };
}

/**
 * Hands the bytes to the host, which asks where to save them in the system's save dialog and
 * writes them there, private to the user. False when the user cancelled; a failure rejects.
 */
export async function saveExportFile(suggestedName: string, bytes: Uint8Array): Promise<boolean> {
  const data = await encodeBase64(bytes);
  return (await invoke<boolean>("save_export_file", { suggestedName, data })) === true;
}
