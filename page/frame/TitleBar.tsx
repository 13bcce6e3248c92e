import { Minus, Square, X } from "lucide-react";
import type { ReactNode } from "react";
import { closeWindow, minimizeWindow, toggleMaximizeWindow } from "../core/windowControls";

function WindowButton({
  label,
  hover,
  onClick,
  children,
}: {
  label: string;
  hover: string;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      className={`flex h-full w-12 items-center justify-center text-text transition-colors ${hover}`}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

/**
 * The window's own title strip, above everything but dialogs. The host drags the window from
 * elements that carry `data-drag-region` themselves, so the bar and its spacer do and the buttons,
 * which keep their clicks, don't.
 */
export function TitleBar() {
  return (
    <header
      data-drag-region
      className="fixed inset-x-0 top-0 z-40 flex h-8 border-b border-border bg-card select-none"
    >
      <div data-drag-region className="h-full flex-1" />
      <WindowButton label="Minimize" hover="hover:bg-inputBg" onClick={minimizeWindow}>
        <Minus size={16} aria-hidden="true" />
      </WindowButton>
      <WindowButton label="Maximize" hover="hover:bg-inputBg" onClick={toggleMaximizeWindow}>
        <Square size={14} aria-hidden="true" />
      </WindowButton>
      <WindowButton label="Close" hover="hover:bg-danger hover:text-on-filled" onClick={closeWindow}>
        <X size={16} aria-hidden="true" />
      </WindowButton>
    </header>
  );
}
