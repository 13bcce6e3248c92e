import { Eye, EyeOff } from "lucide-react";
import { m } from "motion/react";
import { useId, useState, type ReactNode, type Ref } from "react";
import { LazyAnimations } from "./LazyAnimations";

export interface InputFieldProps {
  /** Shown at the left, in the subText colour. */
  icon: ReactNode;
  placeholder: string;
  type?: "text" | "email" | "password";
  value: string;
  /** Called with the whole new text after every edit. */
  onChange: (value: string) => void;
  /** Empty or absent means no error. */
  error?: string;
  inputRef?: Ref<HTMLInputElement>;
}

/** A controlled text field; its only own state is whether a password is revealed. */
export function InputField({
  icon,
  placeholder,
  type = "text",
  value,
  onChange,
  error,
  inputRef,
}: InputFieldProps) {
  const [revealed, setRevealed] = useState(false);
  const errorId = useId();
  const isPassword = type === "password";
  const RevealIcon = revealed ? EyeOff : Eye;

  return (
    <div className="flex flex-col gap-1.5">
      <div
        className={`flex h-12 items-center rounded-xl border bg-inputBg px-4 transition-colors ${
          // With an error the border stays danger, focused or not.
          error ? "border-danger" : "border-transparent focus-within:border-primary"
        }`}
      >
        <span className="flex shrink-0 text-subText">{icon}</span>
        <input
          ref={inputRef}
          className="ml-3 min-w-0 flex-1 border-none bg-transparent text-sm text-text outline-none"
          type={isPassword && revealed ? "text" : type}
          placeholder={placeholder}
          value={value}
          onChange={(event) => onChange(event.target.value)}
          aria-invalid={error ? true : undefined}
          aria-describedby={error ? errorId : undefined}
        />
        {isPassword && (
          <button
            // "button", so that revealing never submits the form around the field.
            type="button"
            className="ml-3 flex shrink-0 text-subText transition-colors hover:text-text"
            aria-label={revealed ? "Hide password" : "Show password"}
            onClick={() => setRevealed(!revealed)}
          >
            <RevealIcon size={18} aria-hidden="true" />
          </button>
        )}
      </div>
      {error && (
        <LazyAnimations>
          <m.p
            id={errorId}
            className="ml-2 text-xs font-semibold text-danger"
            initial={{ opacity: 0, y: -5 }}
            animate={{ opacity: 1, y: 0 }}
          >
            {error}
          </m.p>
        </LazyAnimations>
      )}
    </div>
  );
}
