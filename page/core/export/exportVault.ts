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

/** The vault's items, deleted ones left out, as a file of the format. */
export async function exportVault(
  format: ExportFormat,
  items: readonly VaultItem[],
  masterPassword: string,
): Promise<Uint8Array> {
  const kept = items.filter((item) => item.isDeleted !== true);
  switch (format) {
    case "kdbx":
      return kdbxExport(kept, masterPassword);
    case "bitwarden-json":
      return bitwardenJsonExport(kept);
    case "csv":
      return bitwardenCsvExport(kept);
  }
}
