import { Fingerprint, Lock, Mail, ShieldAlert, User, type LucideIcon } from "lucide-react";
import { AnimatePresence, m } from "motion/react";
import { Fragment, useLayoutEffect, useRef, type FormEvent, type ReactNode } from "react";
import type { AccountErrors, AccountForm as Form, AccountMode } from "../../core/accountForm";
import { InputField } from "../../components/InputField";
import { LazyAnimations } from "../../components/LazyAnimations";

/** A field to give the keyboard focus to, with its text selected or not; a new object each time. */
export interface FocusRequest {
  field: keyof Form;
  select: boolean;
}

export interface AccountFormProps {
  mode: AccountMode;
  /** Applied when the form mounts and whenever a new request comes. */
  focus: FocusRequest | null;
  form: Form;
  errors: AccountErrors;
  onField: (field: keyof Form, value: string) => void;
  onSubmit: () => void;
  onForgot: () => void;
}

const FIELDS: {
  name: keyof Form;
  placeholder: string;
  Icon: LucideIcon;
  type?: "email" | "password";
  createOnly?: boolean;
}[] = [
  { name: "name", placeholder: "Full Name", Icon: User, createOnly: true },
  { name: "email", placeholder: "Email Address", Icon: Mail, type: "email" },
  { name: "password", placeholder: "Master Password", Icon: Lock, type: "password" },
  {
    name: "confirmPassword",
    placeholder: "Confirm Password",
    Icon: Lock,
    type: "password",
    createOnly: true,
  },
];

/** A field that only Create mode has; it opens and closes with a short height animation. */
function CreateOnly({ shown, children }: { shown: boolean; children: ReactNode }) {
  return (
    <LazyAnimations>
      <AnimatePresence initial={false}>
        {shown && (
          <m.div
            className="overflow-hidden"
            initial={{ height: 0, opacity: 0 }}
            animate={{ height: "auto", opacity: 1 }}
            exit={{ height: 0, opacity: 0 }}
            transition={{ duration: 0.2 }}
          >
            {children}
          </m.div>
        )}
      </AnimatePresence>
    </LazyAnimations>
  );
}

/**
 * The fields, the general message, the submit button and, for unlocking, the way out for a
 * forgotten password. The browser checks the e-mail field's form before `onSubmit` runs.
 */
export function AccountForm({ mode, focus, form, errors, onField, onSubmit, onForgot }: AccountFormProps) {
  const creating = mode === "create";
  const inputs = useRef(new Map<keyof Form, HTMLInputElement>());

  useLayoutEffect(() => {
    if (!focus) return;
    const input = inputs.current.get(focus.field);
    input?.focus();
    if (focus.select) input?.select();
  }, [focus]);

  function submit(event: FormEvent) {
    event.preventDefault();
    onSubmit();
  }

  // Spacing sits inside each field's own box, so a closed field leaves no gap behind.
  return (
    <form onSubmit={submit}>
      {FIELDS.map(({ name, placeholder, Icon, type, createOnly }) => {
        const input = (
          <div className="pb-4">
            <InputField
              icon={<Icon size={18} />}
              placeholder={placeholder}
              type={type}
              value={form[name]}
              onChange={(value) => onField(name, value)}
              error={errors[name]}
              inputRef={(element: HTMLInputElement | null) => {
                if (element) inputs.current.set(name, element);
                else inputs.current.delete(name);
              }}
            />
          </div>
        );
        return createOnly ? (
          <CreateOnly key={name} shown={creating}>
            {input}
          </CreateOnly>
        ) : (
          <Fragment key={name}>{input}</Fragment>
        );
      })}
      {errors.general && (
        <p role="alert" className="mb-4 text-center text-sm text-danger">
          {errors.general}
        </p>
      )}
      <button
        type="submit"
        className="mt-2 w-full rounded-xl bg-primary py-3.5 font-bold text-on-filled transition-colors hover:bg-primary-hover"
      >
        {creating ? "Initialize Vault" : "Unlock"}
      </button>
      {!creating && (
        <div className="mt-6 flex flex-col items-center gap-4">
          {/* Shown for the look only: it has no action. */}
          <button
            type="button"
            aria-label="Fingerprint"
            className="text-primary transition-colors hover:text-primary-text-hover"
          >
            <Fingerprint size={36} aria-hidden="true" />
          </button>
          <button
            type="button"
            className="flex items-center gap-1.5 text-sm text-subText transition-colors hover:text-danger"
            onClick={onForgot}
          >
            <ShieldAlert size={14} aria-hidden="true" />
            Forgot Master Password?
          </button>
        </div>
      )}
    </form>
  );
}
