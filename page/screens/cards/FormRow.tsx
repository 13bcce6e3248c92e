import type { ReactNode } from "react";

/** One labelled row of a card form group; the label is tied to the input with `inputId`. */
export function FormRow({
  label,
  inputId,
  children,
}: {
  label: string;
  inputId: string;
  children: ReactNode;
}) {
  return (
    <div className="flex min-w-0 flex-1 items-center gap-4 px-4 py-3">
      <label htmlFor={inputId} className="w-16 shrink-0 text-sm font-medium text-text">
        {label}
      </label>
      {children}
    </div>
  );
}

export const FIELD_INPUT = "min-w-0 flex-1 bg-transparent text-text outline-none";
