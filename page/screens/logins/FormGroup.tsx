import type { ReactNode } from "react";

/** A rounded card whose rows are split by thin lines. */
export function CardGroup({ children }: { children: ReactNode }) {
  return (
    <div className="divide-y divide-border overflow-hidden rounded-2xl border border-border bg-card">
      {children}
    </div>
  );
}

/** A row of a card group: its label at the left, its content filling the rest. */
export function LabelledRow({
  label,
  htmlFor,
  children,
}: {
  label: string;
  htmlFor?: string;
  children: ReactNode;
}) {
  return (
    <div className="flex items-start gap-4 px-4 py-3">
      <label htmlFor={htmlFor} className="w-24 shrink-0 pt-0.5 text-sm font-medium text-text">
        {label}
      </label>
      <div className="min-w-0 flex-1">{children}</div>
    </div>
  );
}
