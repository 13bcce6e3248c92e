import { FileInput, KeyRound } from "lucide-react";
import { useState, type FormEvent } from "react";
import { useStore } from "zustand";
import { InputField } from "../../components/InputField";
import { rejectionText } from "../../core/bridge";
import { pickImportFile, type PickedFile } from "../../core/exchangeFiles";
import { isKdbx, readImport, type ImportPreview } from "../../core/import/readImport";
import { vaultStore } from "../../core/vault/vaultStore";
import { SubScreen } from "./SubScreen";

type Step =
  | { at: "choose" }
  | { at: "password"; file: PickedFile }
  | { at: "preview"; file: PickedFile; preview: ImportPreview }
  | { at: "done"; added: number };

const BUTTON = "rounded-xl px-5 py-3 font-bold transition-colors disabled:opacity-60";
const PRIMARY = `${BUTTON} bg-primary text-on-filled hover:bg-primary-hover`;
const SECONDARY = `${BUTTON} bg-inputBg text-text hover:bg-border`;

const plural = (count: number, one: string, many = `${one}s`) => `${count} ${count === 1 ? one : many}`;

/** The counts of a preview, one line each, as the user reads them before anything is written. */
function previewLines({ logins, cards, duplicates, skipped, withImportedFields }: ImportPreview): string[] {
  return [
    `${plural(logins, "login")} and ${plural(cards, "card")} will be added.`,
    ...(duplicates > 0 ? [`${plural(duplicates, "duplicate")} of items in your vault will be skipped.`] : []),
    ...skipped.map(({ reason, count }) => `${plural(count, "entry", "entries")} skipped: ${reason}.`),
    ...(withImportedFields > 0
      ? [
          `${plural(withImportedFields, "item")} will keep extra fields in their notes under "Imported fields:".`,
        ]
      : []),
  ];
}

/** Brings logins and cards in from another password manager: pick, preview, confirm, result. */
export function ImportScreen() {
  const items = useStore(vaultStore, (state) => state.items);
  const [step, setStep] = useState<Step>({ at: "choose" });
  const [password, setPassword] = useState("");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);

  async function read(file: PickedFile, kdbxPassword?: string) {
    const outcome = await readImport(file.bytes, items, kdbxPassword);
    if (!outcome.ok) return setError(outcome.message);
    setError("");
    setPassword("");
    setStep({ at: "preview", file, preview: outcome.preview });
  }

  async function choose() {
    setBusy(true);
    try {
      const file = await pickImportFile();
      if (file === null) return;
      setError("");
      if (isKdbx(file.bytes)) setStep({ at: "password", file });
      else await read(file);
    } catch (failure) {
      setError(rejectionText(failure));
    } finally {
      setBusy(false);
    }
  }

  async function open(event: FormEvent, file: PickedFile) {
    event.preventDefault();
    setBusy(true);
    try {
      await read(file, password);
    } finally {
      setBusy(false);
    }
  }

  function bringIn(preview: ImportPreview) {
    vaultStore.getState().importItems(preview.items);
    setStep({ at: "done", added: preview.items.length });
  }

  return (
    <SubScreen label="Import Passwords" title="Import Passwords" closeLabel="Close Import">
      <p className="mb-8 leading-relaxed text-subText">
        Bring your logins and cards from a browser or another password manager: a CSV or JSON export from
        Chrome, Edge, Brave, Firefox, Bitwarden, KeePassXC, 1Password or Proton Pass, or a KeePass database.
      </p>

      <div className="flex flex-col gap-4 rounded-2xl border border-border bg-card p-6">
        {step.at === "choose" && (
          <button
            type="button"
            className={`${PRIMARY} flex items-center justify-center gap-2`}
            disabled={busy}
            onClick={() => void choose()}
          >
            <FileInput size={18} aria-hidden="true" />
            Choose File
          </button>
        )}

        {step.at === "password" && (
          <form className="flex flex-col gap-4" onSubmit={(event) => void open(event, step.file)}>
            <p className="text-text">
              <span className="font-semibold">{step.file.name}</span> is a KeePass database. Enter its master
              password to read it.
            </p>
            <InputField
              icon={<KeyRound size={18} />}
              placeholder="Database Password"
              type="password"
              value={password}
              onChange={setPassword}
            />
            <div className="flex gap-3">
              <button type="button" className={SECONDARY} onClick={() => setStep({ at: "choose" })}>
                Cancel
              </button>
              <button type="submit" className={`${PRIMARY} flex-1`} disabled={busy}>
                {busy ? "Reading…" : "Open"}
              </button>
            </div>
          </form>
        )}

        {step.at === "preview" && (
          <>
            <h2 className="text-lg font-semibold text-text">
              {step.preview.format}: {step.file.name}
            </h2>
            <ul aria-label="What will be imported" className="flex flex-col gap-1 text-subText">
              {previewLines(step.preview).map((line) => (
                <li key={line}>{line}</li>
              ))}
            </ul>
            <div className="flex gap-3">
              <button type="button" className={SECONDARY} onClick={() => setStep({ at: "choose" })}>
                Cancel
              </button>
              <button
                type="button"
                className={`${PRIMARY} flex-1`}
                disabled={step.preview.items.length === 0}
                onClick={() => bringIn(step.preview)}
              >
                Import
              </button>
            </div>
          </>
        )}

        {step.at === "done" && (
          <>
            <p role="status" className="text-text">
              {plural(step.added, "item")} imported into your vault.
            </p>
            <button type="button" className={SECONDARY} onClick={() => setStep({ at: "choose" })}>
              Import Another File
            </button>
          </>
        )}

        {error && (
          <p role="alert" className="text-sm text-danger">
            {error}
          </p>
        )}
      </div>
    </SubScreen>
  );
}
