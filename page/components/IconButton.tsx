import type { ReactNode } from "react";

/** A small square button that shows only an icon; `label` names it for assistive technology. */
export function IconButton({
  label,
  onClick,
  className = "",
  disabled = false,
  children,
}: {
  label: string;
  onClick: () => void;
  className?: string;
  disabled?: boolean;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      disabled={disabled}
      className={`shrink-0 rounded-lg transition-colors enabled:hover:bg-inputBg disabled:opacity-40 ${className}`}
      onClick={onClick}
    >
      {children}
    </button>
  );
}
