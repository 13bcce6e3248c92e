import { AnimatePresence, m } from "motion/react";
import { useSyncExternalStore, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { LazyAnimations } from "./LazyAnimations";

export interface ModalProps {
  visible: boolean;
  role: "dialog" | "alertdialog";
  /** The ids of the title and, if any, of the text that describes the dialog. */
  labelledBy: string;
  describedBy?: string;
  children: ReactNode;
}

const noSubscription = () => () => {};
const clientSnapshot = () => true;
const serverSnapshot = () => false;

// A map, not an object literal, so a style such as "constructor" falls back to the default.
const BUTTON_STYLES = new Map([
  ["cancel", "bg-inputBg text-text hover:bg-border"],
  ["destructive", "bg-danger text-on-filled hover:bg-danger-hover"],
]);
const DEFAULT_BUTTON_STYLE = "bg-primary text-on-filled hover:bg-primary-hover";

/** The look of a button in a dialog's row: "cancel", "destructive", or anything else for the default. */
export function modalButtonClass(style = ""): string {
  return `flex-1 rounded-xl py-3 font-bold transition-colors disabled:opacity-60 ${
    BUTTON_STYLES.get(style) ?? DEFAULT_BUTTON_STYLE
  }`;
}

const HIDDEN = { opacity: 0, scale: 0.95, y: 10 };
const SHOWN = { opacity: 1, scale: 1, y: 0 };

/** The app's dialog card over a dimmed window, fading in and out; it has no way to close of its own. */
export function Modal({ visible, role, labelledBy, describedBy, children }: ModalProps) {
  // The build renders the locked screen into static markup, where a portal can't go; a portal adds
  // no nodes where it stands, so leaving it out there and while the page takes over that markup
  // keeps both alike.
  const mounted = useSyncExternalStore(noSubscription, clientSnapshot, serverSnapshot);
  if (!mounted) return null;
  // Portalled to the body so the overlay also covers the title bar, whatever the caller's layout.
  return createPortal(
    <LazyAnimations>
      <AnimatePresence>
        {visible && (
          <m.div
            className="fixed inset-0 z-50 flex items-center justify-center bg-black/60 p-4 backdrop-blur-xs"
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            exit={{ opacity: 0 }}
          >
            <m.div
              role={role}
              aria-modal="true"
              aria-labelledby={labelledBy}
              aria-describedby={describedBy}
              className="flex w-full max-w-sm flex-col items-center rounded-3xl border border-border bg-card p-6 shadow-2xl"
              initial={HIDDEN}
              animate={SHOWN}
              exit={HIDDEN}
            >
              {children}
            </m.div>
          </m.div>
        )}
      </AnimatePresence>
    </LazyAnimations>,
    document.body,
  );
}
