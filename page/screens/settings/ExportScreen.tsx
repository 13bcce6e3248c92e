import { Lock } from "lucide-react";
import { useId, useState, type FormEvent } from "react";
import { AlertDialog } from "../../components/AlertDialog";
import { InputField } from "../../components/InputField";
import { useAlertDialog } from "../../components/useAlertDialog";
import { INCORRECT_PASSWORD } from "../../core/accountForm";
import { rejectionText } from "../../core/bridge";
import { saveExportFile } from "../../core/exchangeFiles";
import { EXPORT_FILE_NAMES, exportVault, type ExportFormat } from "../../core/export/exportVault";
import { checkMasterPassword } from "../../core/vault/masterPasswordChange";
import { vaultStore } from "../../core/vault/vaultStore";
import { SubScreen } from "./SubScreen";

// The encrypted format first: it is the one to choose unless another program needs plain text.
const FORMATS: { format: ExportFormat; title: string; text: string; plain: boolean }[] = [
  {
    format: "kdbx",
    title: "KeePass database (KDBX 4)",
    text: "Encrypted with your master password. Opens in KeePassXC and other KeePass apps.",
    plain: false,
  },
  {
    format: "bitwarden-json",
    title: "Bitwarden JSON",
    text: "Not encrypted. Logins and cards; most password managers import it.",
    plain: true,
  },
  { format: "csv", title: "CSV", text: "Not encrypted. Logins only, in Bitwarden's columns.", plain: true },
];

/** Lets the user leave with every login and card, in an open format, to a file of their choosing. */
export function ExportScreen() {
  const ids = useId();
  const [format, setFormat] = useState<ExportFormat>("kdbx");
  const [password, setPassword] = useState("");
  const [error, setError] = useState("");
  const [status, setStatus] = useState("");
  const [busy, setBusy] = useState(false);
  const dialog = useAlertDialog();
  const chosen = FORMATS.find((entry) => entry.format === format)!;

  async function write() {
    setBusy(true);
    try {
      const bytes = await exportVault(format, vaultStore.getState().items, password);
      if (await saveExportFile(EXPORT_FILE_NAMES[format], bytes)) setStatus("Vault exported.");
      setPassword("");
    } catch (failure) {
      setError(rejectionText(failure));
    } finally {
      setBusy(false);
    }
  }

  async function submit(event: FormEvent) {
    event.preventDefault();
    setError("");
    setStatus("");
    setBusy(true);
    const check = await checkMasterPassword(password);
    setBusy(false);
    if (check !== "right") {
      return setError(
        check === "wrong-password" ? INCORRECT_PASSWORD : "The master password could not be checked.",
      );
    }
    if (!chosen.plain) return write();
    dialog.show({
      type: "warning",
      title: "Export Without Encryption?",
      message:
        "The file will hold every password in plain text. Don't e-mail or upload it, and delete it as soon as you have used it.",
      buttons: [
        { text: "Cancel", style: "cancel" },
        { text: "Export", style: "destructive", onPress: write },
      ],
    });
  }

  return (
    <SubScreen label="Export Vault" title="Export Vault" closeLabel="Close Export">
      <p className="mb-8 leading-relaxed text-subText">
        Save every login and card to a file, to keep a copy or to move to another app.
      </p>

      <form className="flex flex-col gap-4" onSubmit={(event) => void submit(event)}>
        <fieldset className="flex flex-col gap-3">
          <legend className="mb-3 ml-1 text-xs font-bold tracking-wider text-subText uppercase">
            Format
          </legend>
          {FORMATS.map((entry) => (
            <label
              key={entry.format}
              htmlFor={`${ids}${entry.format}`}
              className={`flex cursor-pointer items-start gap-3 rounded-2xl border bg-card p-4 ${
                entry.format === format ? "border-primary" : "border-border"
              }`}
            >
              <input
                id={`${ids}${entry.format}`}
                type="radio"
                name="format"
                className="mt-1 accent-primary"
                checked={entry.format === format}
                onChange={() => setFormat(entry.format)}
              />
              <span>
                <span className="block font-semibold text-text">{entry.title}</span>
                <span className="block text-sm text-subText">{entry.text}</span>
              </span>
            </label>
          ))}
        </fieldset>
        <InputField
          icon={<Lock size={18} />}
          placeholder="Master Password"
          type="password"
          value={password}
          onChange={setPassword}
        />
        {error && (
          <p role="alert" className="text-sm text-danger">
            {error}
          </p>
        )}
        {status && (
          <p role="status" className="text-sm text-success">
            {status}
          </p>
        )}
        <button
          type="submit"
          className="rounded-xl bg-primary py-3.5 font-bold text-on-filled transition-colors hover:bg-primary-hover disabled:opacity-60"
          disabled={busy || password === ""}
        >
          {busy ? "Exporting…" : "Export"}
        </button>
      </form>
      <AlertDialog {...dialog.props} />
    </SubScreen>
  );
}
