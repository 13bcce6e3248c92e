import { Eye, EyeOff, Sparkles } from "lucide-react";
import { useId, useState } from "react";
import { AlertDialog } from "../../components/AlertDialog";
import { EditorFrame } from "../../components/EditorFrame";
import { SectionHeading } from "../../components/SectionHeading";
import { useAlertDialog } from "../../components/useAlertDialog";
import { fieldText } from "../../core/fieldText";
import { loginStrength } from "../../core/logins/loginStrength";
import {
  FAVICON_CHOICE,
  isComplete,
  openForm,
  savedFields,
  withUrl,
  type EditorMode,
  type PasswordForm,
} from "../../core/logins/passwordForm";
import { quickPassword } from "../../core/logins/quickPassword";
import type { ItemFields, VaultItem } from "../../core/vault/vaultItem";
import { FormPanel, FormRow } from "../../components/FormRow";
import { IconGrid } from "./IconGrid";
import { StrengthBar } from "./StrengthBar";

const TEXTS = {
  add: { title: "Add Password", save: "Save", missing: "Please add a name and password." },
  edit: { title: "Edit Password", save: "Update", missing: "Please ensure you have a name and password." },
};

const INPUT = "w-full bg-transparent text-sm text-text outline-none";

export interface PasswordEditorProps {
  mode: EditorMode;
  /** The login being edited; none when adding. */
  item?: VaultItem;
  /** Called with the fields to store once the form is complete; the caller saves and leaves. */
  onSave: (fields: ItemFields) => void;
}

/** The form of the add and edit screens; what is typed lives only as long as the screen. */
export function PasswordEditor({ mode, item, onSave }: PasswordEditorProps) {
  const ids = useId();
  const [form, setForm] = useState<PasswordForm>(() => openForm(item));
  const [shown, setShown] = useState(false);
  const dialog = useAlertDialog();
  const texts = TEXTS[mode];
  const change = (fields: Partial<PasswordForm>) => setForm((current) => ({ ...current, ...fields }));
  const RevealIcon = shown ? EyeOff : Eye;

  function save() {
    if (isComplete(form)) onSave(savedFields(form, mode));
    else dialog.show({ type: "error", title: "Missing Info", message: texts.missing });
  }

  return (
    <EditorFrame title={texts.title} saveLabel={texts.save} onSave={save}>
      <div className="mx-auto flex max-w-2xl flex-col gap-6 p-6">
        <div>
          <SectionHeading>Choose Icon</SectionHeading>
          <IconGrid
            selected={form.selectedIcon}
            favicon={form.favicon}
            onSelectFavicon={() => change({ selectedIcon: FAVICON_CHOICE })}
            onSelectPreset={(selectedIcon, color) => change({ selectedIcon, color })}
          />
        </div>

        <FormPanel>
          <FormRow label="Name" htmlFor={`${ids}name`}>
            <input
              id={`${ids}name`}
              className={INPUT}
              placeholder="e.g. Netflix"
              value={form.name}
              onChange={(event) => change({ name: event.target.value })}
            />
          </FormRow>
          <FormRow label="Email" htmlFor={`${ids}email`}>
            <input
              id={`${ids}email`}
              type="email"
              className={INPUT}
              placeholder="name@example.com"
              value={form.email}
              onChange={(event) => change({ email: event.target.value })}
            />
          </FormRow>
        </FormPanel>

        <div>
          <SectionHeading>Password</SectionHeading>
          <FormPanel>
            <div className="flex flex-col gap-3 p-4">
              <div className="flex items-center gap-3">
                <input
                  aria-label="Password"
                  type={shown ? "text" : "password"}
                  className={`${INPUT} font-mono`}
                  placeholder="Required"
                  value={form.password}
                  onChange={(event) => change({ password: event.target.value })}
                />
                <button
                  type="button"
                  aria-label={shown ? "Hide password" : "Show password"}
                  className="shrink-0 text-subText transition-colors hover:text-text"
                  onClick={() => setShown(!shown)}
                >
                  <RevealIcon size={20} aria-hidden="true" />
                </button>
              </div>
              <StrengthBar score={loginStrength(form.password)} empty={form.password === ""} />
              <button
                type="button"
                className="flex w-full items-center justify-center gap-2 rounded-xl bg-inputBg py-2.5 text-sm font-semibold text-primary-on-input transition-colors hover:bg-border hover:text-primary-text-hover"
                onClick={() => change({ password: quickPassword() })}
              >
                <Sparkles size={16} aria-hidden="true" />
                Generate Strong Password
              </button>
            </div>
          </FormPanel>
        </div>

        <FormPanel>
          <FormRow label="URL" htmlFor={`${ids}url`}>
            <input
              id={`${ids}url`}
              type="url"
              className={INPUT}
              placeholder="https://example.com"
              value={form.url}
              onChange={(event) => setForm(withUrl(form, event.target.value, mode, fieldText(item?.url)))}
            />
          </FormRow>
          <FormRow label="Notes" htmlFor={`${ids}notes`}>
            <textarea
              id={`${ids}notes`}
              className={`${INPUT} min-h-[100px] resize-none`}
              placeholder="Security questions, PINs, etc."
              value={form.notes}
              onChange={(event) => change({ notes: event.target.value })}
            />
          </FormRow>
        </FormPanel>
      </div>
      <AlertDialog {...dialog.props} />
    </EditorFrame>
  );
}
