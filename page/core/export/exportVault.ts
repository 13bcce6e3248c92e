import type { VaultItem } from "../vault/vaultItem";
import { bitwardenCsvExport, bitwardenJsonExport } from "./bitwardenExport";
import { kdbxExport } from "./kdbxExport";

export type ExportFormat = "kdbx" | "bitwarden-json" | "csv";

/** The names the save dialog suggests. */
export const EXPORT_FILE_NAMES: Record<ExportFormat, string> = {
  kdbx: "lockwell-export.kdbx",
  "bitwarden-json": "lockwell-export.json",
  csv: "lockwell-export.csv",
};

// Items of other types (the mobile app may add some) have no place in these formats.
const EXPORTED_TYPES = new Set(["password", "card"]);

/** The vault's logins and cards, deleted ones left out, as a file of the format. */
export async function exportVault(
  format: ExportFormat,
  items: readonly VaultItem[],
  masterPassword: string,
): Promise<Uint8Array> {
  const kept = items.filter((item) => item.isDeleted !== true && EXPORTED_TYPES.has(item.type));
  switch (format) {
    case "kdbx":
      return kdbxExport(kept, masterPassword);
    case "bitwarden-json":
      return bitwardenJsonExport(kept);
    case "csv":
      return bitwardenCsvExport(kept);
  }
}
