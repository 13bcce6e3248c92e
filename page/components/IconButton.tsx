import type { ReactNode } from "react";

/** A small square button that shows only an icon; `label` names it for assistive technology. */
export function IconButton({
  label,
  onClick,
  className = "",
  children,
}: {
  label: string;
  onClick: () => void;
  className?: string;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      className={`shrink-0 rounded-lg transition-colors hover:bg-inputBg ${className}`}
      onClick={onClick}
    >
      {children}
    </button>
  );
}
