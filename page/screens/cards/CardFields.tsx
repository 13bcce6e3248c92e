import { CreditCard, Eye, EyeOff } from "lucide-react";
import { useId, useState, type ChangeEvent } from "react";
import type { CardForm } from "../../core/cards/cardForm";
import {
  CVV_MAX_LENGTH,
  EXPIRY_MAX_LENGTH,
  filterCardHolder,
  filterCardNumber,
  filterCvv,
  filterExpiry,
  NUMBER_MAX_LENGTH,
} from "../../core/cards/cardInput";
import { FIELD_INPUT, FormRow } from "./FormRow";

type CardField = "number" | "holder" | "expiry" | "cvv";

const RULES: Record<CardField, (text: string) => string> = {
  number: filterCardNumber,
  holder: filterCardHolder,
  expiry: filterExpiry,
  cvv: filterCvv,
};

/** Number, holder, expiry and CVV; each change passes through its field's rule before it is kept. */
export function CardFields({
  form,
  onChange,
}: {
  form: CardForm;
  onChange: (field: CardField, value: string) => void;
}) {
  const id = useId();
  const [cvvShown, setCvvShown] = useState(false);
  const CvvIcon = cvvShown ? EyeOff : Eye;
  const change = (field: CardField) => (event: ChangeEvent<HTMLInputElement>) =>
    onChange(field, RULES[field](event.target.value));

  return (
    <div className="divide-y divide-border rounded-2xl bg-card">
      <FormRow label="Number" inputId={`${id}-number`}>
        <input
          id={`${id}-number`}
          className={`${FIELD_INPUT} font-mono tracking-widest`}
          inputMode="numeric"
          autoComplete="off"
          placeholder="0000 0000 0000 0000"
          maxLength={NUMBER_MAX_LENGTH}
          value={form.number}
          onChange={change("number")}
        />
        <CreditCard size={20} className="shrink-0 text-subText" aria-hidden="true" />
      </FormRow>
      <FormRow label="Holder" inputId={`${id}-holder`}>
        <input
          id={`${id}-holder`}
          className={`${FIELD_INPUT} uppercase`}
          autoComplete="off"
          placeholder="Name on Card"
          value={form.holder}
          onChange={change("holder")}
        />
      </FormRow>
      <div className="flex divide-x divide-border">
        <FormRow label="Exp." inputId={`${id}-expiry`}>
          <input
            id={`${id}-expiry`}
            className={FIELD_INPUT}
            inputMode="numeric"
            autoComplete="off"
            placeholder="MM/YY"
            maxLength={EXPIRY_MAX_LENGTH}
            value={form.expiry}
            onChange={change("expiry")}
          />
        </FormRow>
        <FormRow label="CVV" inputId={`${id}-cvv`}>
          <input
            id={`${id}-cvv`}
            className={FIELD_INPUT}
            type={cvvShown ? "text" : "password"}
            inputMode="numeric"
            autoComplete="off"
            placeholder="123"
            maxLength={CVV_MAX_LENGTH}
            value={form.cvv}
            onChange={change("cvv")}
          />
          <button
            type="button"
            aria-label={cvvShown ? "Hide CVV" : "Show CVV"}
            className="shrink-0 text-subText transition-colors hover:text-text"
            onClick={() => setCvvShown(!cvvShown)}
          >
            <CvvIcon size={16} aria-hidden="true" />
          </button>
        </FormRow>
      </div>
    </div>
  );
}
