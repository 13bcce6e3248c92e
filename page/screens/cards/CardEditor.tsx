import { useId, useState } from "react";
import { AlertDialog } from "../../components/AlertDialog";
import { CardFace } from "../../components/CardFace";
import { useAlertDialog } from "../../components/useAlertDialog";
import { cardFaceTexts, EDITOR_PLACEHOLDERS } from "../../core/cards/cardFace";
import { isCardComplete, type CardForm } from "../../core/cards/cardForm";
import { BrandChooser } from "./BrandChooser";
import { CardFields } from "./CardFields";
import { FIELD_INPUT } from "../../components/FormRow";
import { EditorFrame } from "../../components/EditorFrame";

export interface CardEditorProps {
  /** The screen's name, also its title: "Add Card" or "Edit Card". */
  title: string;
  saveLabel: string;
  initial: CardForm;
  /** Called with a complete form; it saves and leaves the screen. */
  onSave: (form: CardForm) => void;
}

/** The form the add and edit screens share, with a live preview of the card. */
export function CardEditor({ title, saveLabel, initial, onSave }: CardEditorProps) {
  const notesId = useId();
  const [form, setForm] = useState(initial);
  const { props: dialog, show } = useAlertDialog();
  const set = (field: keyof CardForm, value: string) =>
    setForm((current) => ({ ...current, [field]: value }));

  function save() {
    if (isCardComplete(form)) return onSave(form);
    show({ type: "error", title: "Incomplete Card", message: "Please fill in the required card details." });
  }

  const preview = cardFaceTexts(
    { cardHolder: form.holder, cardNumber: form.number, expiry: form.expiry, cardType: form.type },
    EDITOR_PLACEHOLDERS,
  );

  return (
    <EditorFrame title={title} saveLabel={saveLabel} onSave={save}>
      <div className="mx-auto flex max-w-xl flex-col gap-6 p-8">
        <div role="group" aria-label="Card Preview" className="mx-auto w-full max-w-[400px]">
          <CardFace {...preview} />
        </div>
        <BrandChooser value={form.type} onChange={(type) => set("type", type)} />
        <CardFields form={form} onChange={set} />
        <div className="flex flex-col gap-2 rounded-2xl bg-card p-4">
          <label htmlFor={notesId} className="text-sm font-medium text-text">
            Notes
          </label>
          <textarea
            id={notesId}
            className={`${FIELD_INPUT} min-h-20 resize-none`}
            placeholder="Billing address, PIN, etc."
            value={form.notes}
            onChange={(event) => set("notes", event.target.value)}
          />
        </div>
      </div>
      <AlertDialog {...dialog} />
    </EditorFrame>
  );
}
