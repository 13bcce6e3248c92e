import { KeyRound, Lock } from "lucide-react";
import { useId, useState, type FormEvent } from "react";
import { InputField } from "../../components/InputField";
import { Modal, modalButtonClass } from "../../components/Modal";
import { INCORRECT_PASSWORD, validateNewPassword } from "../../core/accountForm";
import { changeMasterPassword } from "../../core/vault/masterPasswordChange";

interface Form {
  current: string;
  password: string;
  confirmPassword: string;
}
type Errors = Partial<Record<keyof Form | "general", string>>;

const EMPTY: Form = { current: "", password: "", confirmPassword: "" };

const FIELDS: { name: keyof Form; placeholder: string }[] = [
  { name: "current", placeholder: "Current Password" },
  { name: "password", placeholder: "New Password" },
  { name: "confirmPassword", placeholder: "Confirm New Password" },
];

const NOT_SAVED = "The new password could not be saved; your current password still works.";

export interface ChangePasswordDialogProps {
  visible: boolean;
  onClose: () => void;
  /** Called once the vault is stored under the new password; the dialog has closed itself. */
  onChanged: () => void;
}

/** Asks for the current master password and a new one twice, and stores the vault under the new one. */
export function ChangePasswordDialog({ visible, onClose, onChanged }: ChangePasswordDialogProps) {
  const [form, setForm] = useState(EMPTY);
  const [errors, setErrors] = useState<Errors>({});
  const [busy, setBusy] = useState(false);
  const titleId = useId();

  // Nothing typed outlives the dialog.
  function close() {
    setForm(EMPTY);
    setErrors({});
    onClose();
  }

  async function submit(event: FormEvent) {
    event.preventDefault();
    const found = validateNewPassword(form.password, form.confirmPassword);
    setErrors(found);
    if (Object.keys(found).length > 0) return;
    setBusy(true);
    const outcome = await changeMasterPassword(form.current, form.password);
    setBusy(false);
    if (outcome === "changed") {
      close();
      onChanged();
    } else {
      setErrors(outcome === "wrong-password" ? { current: INCORRECT_PASSWORD } : { general: NOT_SAVED });
    }
  }

  return (
    <Modal visible={visible} role="dialog" labelledBy={titleId} onEscape={busy ? undefined : close}>
      <div className="flex h-16 w-16 items-center justify-center rounded-full bg-primary/10">
        <KeyRound size={32} className="text-primary" aria-hidden="true" />
      </div>
      <h2 id={titleId} className="mt-4 mb-6 text-center text-xl font-bold text-text">
        Change Master Password
      </h2>
      <form className="flex w-full flex-col gap-4" onSubmit={(event) => void submit(event)}>
        {FIELDS.map(({ name, placeholder }) => (
          <InputField
            key={name}
            icon={<Lock size={18} />}
            placeholder={placeholder}
            type="password"
            value={form[name]}
            onChange={(value) => setForm((current) => ({ ...current, [name]: value }))}
            error={errors[name]}
          />
        ))}
        {errors.general && (
          <p role="alert" className="text-center text-sm text-danger">
            {errors.general}
          </p>
        )}
        <div className="mt-2 flex w-full gap-3">
          <button type="button" className={modalButtonClass("cancel")} disabled={busy} onClick={close}>
            Cancel
          </button>
          <button type="submit" className={modalButtonClass()} disabled={busy}>
            {busy ? "Changing…" : "Change"}
          </button>
        </div>
      </form>
    </Modal>
  );
}
