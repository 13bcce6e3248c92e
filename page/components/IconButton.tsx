import type { ReactNode } from "react";

/** A small square button that shows only an icon; `label` names it for assistive technology. */
export function IconButton({
  label,
  title,
  onClick,
  className = "",
  disabled = false,
  children,
}: {
  label: string;
  /** The tooltip, where it says more than the label (a key that does the same). */
  title?: string;
  onClick: () => void;
  className?: string;
  disabled?: boolean;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      title={title}
      disabled={disabled}
      className={`shrink-0 rounded-lg transition-colors enabled:hover:bg-inputBg disabled:opacity-40 ${className}`}
      onClick={onClick}
    >
      {children}
    </button>
  );
}
