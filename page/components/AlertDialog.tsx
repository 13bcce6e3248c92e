import { CircleAlert, CircleCheck, Info, TriangleAlert, type LucideIcon } from "lucide-react";
import { useId, useRef } from "react";
import { Modal, modalButtonClass } from "./Modal";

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

// A map, not an object literal, so a type such as "constructor" falls back to the default.
const LOOKS = new Map<string, { Icon: LucideIcon; colour: string; disc: string }>([
  ["info", { Icon: Info, colour: "text-primary", disc: "bg-primary/10" }],
  ["success", { Icon: CircleCheck, colour: "text-success", disc: "bg-success/10" }],
  ["warning", { Icon: TriangleAlert, colour: "text-warning", disc: "bg-warning/10" }],
  ["error", { Icon: CircleAlert, colour: "text-danger", disc: "bg-danger/10" }],
]);
const INFO_LOOK = LOOKS.get("info")!;

/** The button that dismisses without acting: the cancelling one, or the only one. */
function safeButton(row: AlertButton[]): AlertButton | undefined {
  return row.find((button) => button.style === "cancel") ?? (row.length === 1 ? row[0] : undefined);
}

/**
 * The modal for results, errors and confirmations. It closes only through its buttons: the
 * overlay does nothing, and Escape picks the safe button (the cancelling one, or the only one), so
 * a destructive choice is never made by a stray click or key. The safe button (else the first) has
 * the focus when it opens.
 */
export function AlertDialog({
  visible,
  title,
  message,
  type = "info",
  buttons = [],
  onClose,
}: AlertDialogProps) {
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
  const focusedRef = useRef<HTMLButtonElement>(null);

  return (
    <Modal
      visible={visible}
      role="alertdialog"
      labelledBy={titleId}
      describedBy={messageId}
      initialFocus={focusedRef}
      onEscape={safe && (() => press(safe))}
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
            className={modalButtonClass(button.style)}
            onClick={() => press(button)}
          >
            {button.text}
          </button>
        ))}
      </div>
    </Modal>
  );
}
