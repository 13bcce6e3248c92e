import { AnimatePresence, m } from "motion/react";
import { useEffect, useRef, useSyncExternalStore, type ReactNode, type RefObject } from "react";
import { createPortal } from "react-dom";
import { LazyAnimations } from "./LazyAnimations";

export interface ModalProps {
  visible: boolean;
  role: "dialog" | "alertdialog";
  /** The ids of the title and, if any, of the text that describes the dialog. */
  labelledBy: string;
  describedBy?: string;
  /** Takes the focus when the dialog opens; without it, the dialog's first control does. */
  initialFocus?: RefObject<HTMLElement | null>;
  /** What Escape does; without it, nothing. */
  onEscape?: () => void;
  children: ReactNode;
}

const FOCUSABLE =
  "button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea:not(:disabled)";

/** Moves the focus to the card's next (or previous) control, round the end. */
function cycleFocus(card: HTMLElement, backwards: boolean) {
  const controls = [...card.querySelectorAll<HTMLElement>(FOCUSABLE)];
  const at = controls.indexOf(document.activeElement as HTMLElement);
  const step = backwards ? -1 : 1;
  const next =
    at === -1 ? (backwards ? controls.length - 1 : 0) : (at + step + controls.length) % controls.length;
  controls[next]?.focus();
}

const noSubscription = () => () => {};
const clientSnapshot = () => true;
const serverSnapshot = () => false;

// A map, not an object literal, so a style such as "constructor" falls back to the default.
const BUTTON_STYLES = new Map([
  ["cancel", "bg-inputBg text-text hover:bg-border"],
  ["destructive", "bg-danger-fill text-on-filled hover:bg-danger-hover"],
]);
const DEFAULT_BUTTON_STYLE = "bg-primary text-on-filled hover:bg-primary-hover";

/** The look of a button in a dialog's row: "cancel", "destructive", or anything else for the default. */
export function modalButtonClass(style = ""): string {
  // The ring on plain focus: a dialog moves the focus itself, which the engine never counts as
  // focus from the keyboard, and the user must see which button Enter will press.
  return `flex-1 rounded-xl py-3 font-bold transition-colors focus:outline-2 focus:outline-offset-2 focus:outline-primary disabled:opacity-60 ${
    BUTTON_STYLES.get(style) ?? DEFAULT_BUTTON_STYLE
  }`;
}

const HIDDEN = { opacity: 0, scale: 0.95, y: 10 };
const SHOWN = { opacity: 1, scale: 1, y: 0 };

/**
 * The app's dialog card over a dimmed window, fading in and out; it has no way to close of its own.
 * While it is open it holds the keyboard: the focus starts in it, Tab cycles among its controls, no
 * key reaches the screen behind, and once it closes the focus goes back where it was.
 */
export function Modal({
  visible,
  role,
  labelledBy,
  describedBy,
  initialFocus,
  onEscape,
  children,
}: ModalProps) {
  const card = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!visible) return;
    const before = document.activeElement;
    // Not the autofocus attribute, which browsers honour only while a document loads.
    (initialFocus?.current ?? card.current?.querySelector<HTMLElement>(FOCUSABLE))?.focus();
    return () => {
      if (before instanceof HTMLElement && before.isConnected) before.focus();
    };
    // Once per opening: the caller's ref and callback are read when it happens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [visible]);

  useEffect(() => {
    if (!visible) return;
    // Caught on the way down, before the screen's own shortcuts and fields see the key.
    const onKey = (event: KeyboardEvent) => {
      const inside = event.target instanceof Node && !!card.current?.contains(event.target);
      event.stopPropagation();
      if (event.key === "Tab" && card.current) {
        event.preventDefault();
        cycleFocus(card.current, event.shiftKey);
      } else if (event.key === "Escape") {
        event.preventDefault();
        onEscape?.();
      } else if (!inside) {
        event.preventDefault();
      }
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  });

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
              ref={card}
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
