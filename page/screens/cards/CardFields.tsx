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
import { FIELD_INPUT, FormRow } from "../../components/FormRow";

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
  // What every field's input shares: its label's id, its value, and its rule on every change.
  const inputProps = (field: CardField, placeholder: string) => ({
    id: `${id}-${field}`,
    placeholder,
    autoComplete: "off",
    value: form[field],
    onChange: (event: ChangeEvent<HTMLInputElement>) => onChange(field, RULES[field](event.target.value)),
  });

  return (
    <div className="divide-y divide-border rounded-2xl bg-card">
      <FormRow compact label="Number" htmlFor={`${id}-number`}>
        <input
          {...inputProps("number", "0000 0000 0000 0000")}
          className={`${FIELD_INPUT} font-mono tracking-widest`}
          inputMode="numeric"
          maxLength={NUMBER_MAX_LENGTH}
        />
        <CreditCard size={20} className="shrink-0 text-subText" aria-hidden="true" />
      </FormRow>
      <FormRow compact label="Holder" htmlFor={`${id}-holder`}>
        <input {...inputProps("holder", "Name on Card")} className={`${FIELD_INPUT} uppercase`} />
      </FormRow>
      <div className="flex divide-x divide-border">
        <FormRow compact label="Exp." htmlFor={`${id}-expiry`}>
          <input
            {...inputProps("expiry", "MM/YY")}
            className={FIELD_INPUT}
            inputMode="numeric"
            maxLength={EXPIRY_MAX_LENGTH}
          />
        </FormRow>
        <FormRow compact label="CVV" htmlFor={`${id}-cvv`}>
          <input
            {...inputProps("cvv", "123")}
            className={FIELD_INPUT}
            type={cvvShown ? "text" : "password"}
            inputMode="numeric"
            maxLength={CVV_MAX_LENGTH}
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
