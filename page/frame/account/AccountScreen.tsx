import { useEffect, useState } from "react";
import { AlertDialog } from "../../components/AlertDialog";
import { useAlertDialog } from "../../components/useAlertDialog";
import {
  EMPTY_FORM,
  validateAccountForm,
  type AccountErrors,
  type AccountForm as Form,
  type AccountMode,
} from "../../core/accountForm";
import { getSecureItem } from "../../core/secureStore";
import { createVault, holdsVault, unlockVault, wipeVault, type UnlockOutcome } from "../../core/vaultAccount";
import { AccountForm } from "./AccountForm";
import { AccountHeader } from "./AccountHeader";
import { ModeSwitch } from "./ModeSwitch";

const UNLOCK_MESSAGES: Record<Exclude<UnlockOutcome, "unlocked">, string> = {
  "no-vault": "No vault found on this device.",
  "wrong-password": "Incorrect Master Password.",
  unreadable: "Vault data could not be read. Your stored vault was left untouched.",
};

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
  const [mode, setMode] = useState<AccountMode>("create");
  const [busy, setBusy] = useState(true);
  const [form, setForm] = useState<Form>(EMPTY_FORM);
  const [errors, setErrors] = useState<AccountErrors>({});
  const { props: dialog, show } = useAlertDialog();

  useEffect(() => {
    let shown = true;
    void getSecureItem("user_email").then((email) => {
      if (!shown) return;
      if (email !== null) {
        setMode("unlock");
        setForm((current) => ({ ...current, email }));
      }
      setBusy(false);
    });
    return () => {
      shown = false;
    };
  }, []);

  async function create() {
    setBusy(true);
    if (await createVault(form.email, form.password)) onUnlock();
    else setBusy(false);
  }

  async function unlock() {
    setBusy(true);
    const outcome = await unlockVault(form.password);
    if (outcome === "unlocked") return onUnlock();
    setBusy(false);
    setErrors({ general: UNLOCK_MESSAGES[outcome] });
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
    setMode("create");
    setForm(EMPTY_FORM);
    setErrors({});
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
        <div className="thin-scrollbar flex-1 overflow-y-auto bg-background">
          <div className="flex min-h-full items-center justify-center p-6">
            <div className="w-full max-w-md">
              <AccountHeader />
              <div className="rounded-2xl border border-border bg-card p-6 shadow-2xl">
                <ModeSwitch mode={mode} onChange={switchMode} />
                <AccountForm
                  mode={mode}
                  form={form}
                  errors={errors}
                  onField={(field, value) => setForm((current) => ({ ...current, [field]: value }))}
                  onSubmit={() => void submit()}
                  onForgot={askWipe}
                />
              </div>
            </div>
          </div>
        </div>
      )}
      <AlertDialog {...dialog} />
    </>
  );
}
