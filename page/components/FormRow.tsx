import type { ReactNode } from "react";

/** A rounded panel of form rows, split by thin lines. */
export function FormPanel({ children }: { children: ReactNode }) {
  return (
    <div className="divide-y divide-border overflow-hidden rounded-2xl border border-border bg-card">
      {children}
    </div>
  );
}

/**
 * One labelled row of a form: the label at the left, tied to its input by `htmlFor`, the content
 * filling the rest. A compact row (the card editor's) has a narrower label, keeps its content in
 * line with it, and may share a line with another row.
 */
export function FormRow({
  label,
  htmlFor,
  compact = false,
  children,
}: {
  label: string;
  htmlFor?: string;
  compact?: boolean;
  children: ReactNode;
}) {
  return (
    <div className={`flex gap-4 px-4 py-3 ${compact ? "min-w-0 flex-1 items-center" : "items-start"}`}>
      <label
        htmlFor={htmlFor}
        className={`shrink-0 text-sm font-medium text-text ${compact ? "w-16" : "w-24 pt-0.5"}`}
      >
        {label}
      </label>
      <div className={`min-w-0 flex-1 ${compact ? "flex items-center gap-4" : ""}`}>{children}</div>
    </div>
  );
}

/** A bare input that fills its row. */
export const FIELD_INPUT = "min-w-0 flex-1 bg-transparent text-text outline-none";
