import { useEffect, useState } from "react";
import { AlertDialog } from "../../components/AlertDialog";
import { useAlertDialog } from "../../components/useAlertDialog";
import {
  EMPTY_FORM,
  INCORRECT_PASSWORD,
  validateAccountForm,
  type AccountErrors,
  type AccountForm as Form,
  type AccountMode,
} from "../../core/accountForm";
import { storeFileUnreadable } from "../../core/secureStore";
import {
  createVault,
  holdsVault,
  storedEmail,
  unlockVault,
  wipeVault,
  type UnlockOutcome,
} from "../../core/vault/vaultAccount";
import { AccountForm, type FocusRequest } from "./AccountForm";
import { AccountHeader } from "./AccountHeader";
import { ModeSwitch } from "./ModeSwitch";

const UNLOCK_MESSAGES: Record<Exclude<UnlockOutcome, "unlocked">, string> = {
  "no-vault": "No vault found on this device.",
  "wrong-password": INCORRECT_PASSWORD,
  unreadable: "Vault data could not be read. Your stored vault was left untouched.",
};

const CREATE_FAILED = "The vault could not be created. Nothing was stored.";

const UNREADABLE_FILE_WARNING =
  "Your vault file could not be read. It will be kept as a backup when you create a new vault.";

function Spinner() {
  return (
    <div className="flex flex-1 items-center justify-center bg-background">
      <div
        role="status"
        aria-label="Working"
        className="h-8 w-8 animate-spin rounded-full border-4 border-primary border-t-transparent"
      />
    </div>
  );
}

/** Creates or unlocks the vault; shown whenever the vault is locked. */
export function AccountScreen({ onUnlock }: { onUnlock: () => void }) {
  // The screen opens in Unlock mode, as the entry document paints it, while the store is read: a
  // returning user sees no change but the e-mail, and only a first start turns to Create mode.
  const [mode, setMode] = useState<AccountMode>("unlock");
  const [starting, setStarting] = useState(true);
  const [busy, setBusy] = useState(false);
  const [form, setForm] = useState<Form>(EMPTY_FORM);
  const [errors, setErrors] = useState<AccountErrors>({});
  const [unreadableFile, setUnreadableFile] = useState(false);
  // Where the user's hands go next: the first field to fill, or a password to type again.
  const [focus, setFocus] = useState<FocusRequest | null>(null);
  const { props: dialog, show } = useAlertDialog();

  useEffect(() => {
    let shown = true;
    void Promise.all([storedEmail(), storeFileUnreadable()]).then(([email, unreadable]) => {
      if (!shown) return;
      if (email === null) setMode("create");
      else setForm((current) => ({ ...current, email }));
      setFocus({ field: email === null ? "name" : "password", select: false });
      setUnreadableFile(unreadable);
      setStarting(false);
    });
    return () => {
      shown = false;
    };
  }, []);

  async function create() {
    setBusy(true);
    if (await createVault(form.email, form.password)) return onUnlock();
    setBusy(false);
    setErrors({ general: CREATE_FAILED });
  }

  async function unlock() {
    setBusy(true);
    const outcome = await unlockVault(form.password);
    if (outcome === "unlocked") return onUnlock();
    setBusy(false);
    setErrors({ general: UNLOCK_MESSAGES[outcome] });
    setFocus({ field: "password", select: true });
  }

  async function submit() {
    const found = validateAccountForm(mode, form);
    setErrors(found);
    if (Object.keys(found).length > 0) return;
    if (mode === "unlock") return unlock();
    // A creation writes every key of the one vault the store holds, so replacing one is asked first.
    if (!(await holdsVault())) return create();
    show({
      type: "warning",
      title: "Replace Existing Vault?",
      message: "A vault already exists on this device. Creating a new one will permanently delete it.",
      buttons: [
        { text: "Cancel", style: "cancel" },
        { text: "Replace", style: "destructive", onPress: create },
      ],
    });
  }

  async function wipe() {
    await wipeVault();
    setUnreadableFile(await storeFileUnreadable());
    setMode("create");
    setForm(EMPTY_FORM);
    setErrors({});
    setFocus({ field: "name", select: false });
  }

  function askWipe() {
    show({
      type: "warning",
      title: "Wipe Vault?",
      message:
        "WARNING: This will permanently delete your encrypted vault and all saved data. This action cannot be undone. Continue?",
      buttons: [
        { text: "Cancel", style: "cancel" },
        { text: "Wipe Data", style: "destructive", onPress: wipe },
      ],
    });
  }

  function switchMode(next: AccountMode) {
    setMode(next);
    setErrors({});
  }

  return (
    <>
      {busy ? (
        <Spinner />
      ) : (
        <section
          aria-label="Account"
          aria-busy={starting || undefined}
          className="thin-scrollbar flex-1 overflow-y-auto bg-background"
        >
          <div className="flex min-h-full items-center justify-center p-6">
            <div className="w-full max-w-md">
              <AccountHeader />
              {mode === "create" && unreadableFile && (
                <p role="alert" className="-mt-4 mb-4 text-center text-sm text-danger">
                  {UNREADABLE_FILE_WARNING}
                </p>
              )}
              <div className="rounded-2xl border border-border bg-card p-6 shadow-2xl">
                <ModeSwitch mode={mode} onChange={switchMode} />
                <AccountForm
                  mode={mode}
                  focus={focus}
                  form={form}
                  errors={errors}
                  onField={(field, value) => setForm((current) => ({ ...current, [field]: value }))}
                  onSubmit={() => void submit()}
                  onForgot={askWipe}
                />
              </div>
            </div>
          </div>
        </section>
      )}
      <AlertDialog {...dialog} />
    </>
  );
}
