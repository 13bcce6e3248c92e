import { CircleAlert, CircleCheck, Info, TriangleAlert, type LucideIcon } from "lucide-react";
import { AnimatePresence, m } from "motion/react";
import { useEffect, useId, useRef, useSyncExternalStore } from "react";
import { createPortal } from "react-dom";
import { LazyAnimations } from "./LazyAnimations";

export interface AlertButton {
  text: string;
  /** "cancel", "destructive", or anything else for the default look. */
  style?: string;
  onPress?: () => unknown;
}

export interface AlertDialogProps {
  visible: boolean;
  title: string;
  message: string;
  /** "info" (the default), "success", "warning" or "error"; any other value looks like "info". */
  type?: string;
  buttons?: AlertButton[];
  /** Called whenever a button closes the dialog. */
  onClose: () => void;
}

// Maps, not object literals, so a type or style such as "constructor" falls back to the default.
const LOOKS = new Map<string, { Icon: LucideIcon; colour: string; disc: string }>([
  ["info", { Icon: Info, colour: "text-primary", disc: "bg-primary/10" }],
  ["success", { Icon: CircleCheck, colour: "text-success", disc: "bg-success/10" }],
  ["warning", { Icon: TriangleAlert, colour: "text-warning", disc: "bg-warning/10" }],
  ["error", { Icon: CircleAlert, colour: "text-danger", disc: "bg-danger/10" }],
]);
const INFO_LOOK = LOOKS.get("info")!;

const BUTTON_STYLES = new Map([
  ["cancel", "bg-inputBg text-text hover:bg-border"],
  ["destructive", "bg-danger text-on-filled hover:bg-danger-hover"],
]);
const DEFAULT_BUTTON_STYLE = "bg-primary text-on-filled hover:bg-primary-hover";

/** The button that dismisses without acting: the cancelling one, or the only one. */
function safeButton(row: AlertButton[]): AlertButton | undefined {
  return row.find((button) => button.style === "cancel") ?? (row.length === 1 ? row[0] : undefined);
}

/** Moves the focus to the next (or previous) of the dialog's buttons, round the end. */
function cycleFocus(dialog: HTMLElement, backwards: boolean) {
  const buttons = [...dialog.querySelectorAll("button")];
  const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
  const step = backwards ? -1 : 1;
  const next =
    at === -1 ? (backwards ? buttons.length - 1 : 0) : (at + step + buttons.length) % buttons.length;
  buttons[next]?.focus();
}

const noSubscription = () => () => {};
const clientSnapshot = () => true;
const serverSnapshot = () => false;

const HIDDEN = { opacity: 0, scale: 0.95, y: 10 };
const SHOWN = { opacity: 1, scale: 1, y: 0 };

/**
 * The modal for results, errors and confirmations. It closes only through its buttons: the
 * overlay does nothing, and Escape picks the safe button (the cancelling one, or the only one), so
 * a destructive choice is never made by a stray click or key. While it is open it holds the
 * keyboard: the focus starts on the safe button (else the first), Tab cycles among its buttons,
 * and no key reaches the screen behind; once closed, the focus goes back where it was.
 */
export function AlertDialog({
  visible,
  title,
  message,
  type = "info",
  buttons = [],
  onClose,
}: AlertDialogProps) {
  // The build renders the locked screen into static markup, where a portal can't go; a portal adds
  // no nodes where it stands, so leaving it out there and while the page takes over that markup
  // keeps both alike.
  const mounted = useSyncExternalStore(noSubscription, clientSnapshot, serverSnapshot);
  const titleId = useId();
  const messageId = useId();
  const { Icon, colour, disc } = LOOKS.get(type) ?? INFO_LOOK;
  const row: AlertButton[] = buttons.length > 0 ? buttons : [{ text: "OK" }];

  function press(button: AlertButton) {
    // Not awaited: a long action such as a wipe runs on while the dialog fades out.
    void button.onPress?.();
    onClose();
  }

  const safe = safeButton(row);
  const focused = safe ?? row[0];
  const dialogRef = useRef<HTMLDivElement>(null);
  const focusedRef = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    if (!visible) return;
    const before = document.activeElement;
    // Not the autofocus attribute, which browsers honour only while a document loads.
    focusedRef.current?.focus();
    return () => {
      if (before instanceof HTMLElement && before.isConnected) before.focus();
    };
  }, [visible]);

  useEffect(() => {
    if (!visible) return;
    // Caught on the way down, before the screen's own shortcuts and fields see the key.
    const onKey = (event: KeyboardEvent) => {
      const dialog = dialogRef.current;
      const inside = dialog !== null && event.target instanceof Node && dialog.contains(event.target);
      event.stopPropagation();
      if (event.key === "Tab" && dialog) {
        event.preventDefault();
        cycleFocus(dialog, event.shiftKey);
      } else if (event.key === "Escape") {
        event.preventDefault();
        if (safe) press(safe);
      } else if (!inside) {
        event.preventDefault();
      }
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  });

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
              ref={dialogRef}
              role="alertdialog"
              aria-modal="true"
              aria-labelledby={titleId}
              aria-describedby={messageId}
              className="flex w-full max-w-sm flex-col items-center rounded-3xl border border-border bg-card p-6 shadow-2xl"
              initial={HIDDEN}
              animate={SHOWN}
              exit={HIDDEN}
            >
              <div className={`flex h-16 w-16 items-center justify-center rounded-full ${disc}`}>
                <Icon size={32} className={colour} aria-hidden="true" />
              </div>
              <h2 id={titleId} className="mt-4 text-center text-xl font-bold text-text">
                {title}
              </h2>
              <p id={messageId} className="mt-2 text-center leading-relaxed text-subText">
                {message}
              </p>
              <div className="mt-6 flex w-full gap-3">
                {row.map((button, index) => (
                  <button
                    key={`${index}:${button.text}`}
                    type="button"
                    ref={button === focused ? focusedRef : undefined}
                    className={`flex-1 rounded-xl py-3 font-bold transition-colors ${
                      BUTTON_STYLES.get(button.style ?? "") ?? DEFAULT_BUTTON_STYLE
                    }`}
                    onClick={() => press(button)}
                  >
                    {button.text}
                  </button>
                ))}
              </div>
            </m.div>
          </m.div>
        )}
      </AnimatePresence>
    </LazyAnimations>,
    document.body,
  );
}
