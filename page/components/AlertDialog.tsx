import { CircleAlert, CircleCheck, Info, TriangleAlert, type LucideIcon } from "lucide-react";
import { useEffect, useId } from "react";
import { Modal, modalButtonClass } from "./Modal";

export interface AlertButton {
  text: string;
  /** "cancel", "destructive", or anything else for the default look. */
  style?: string;
  /** Takes the keyboard focus when the dialog opens, so that Enter picks it. */
  autoFocus?: boolean;
  /** Picked by Escape; without such a button Escape does nothing. */
  escape?: boolean;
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

// Not the autofocus attribute, which browsers honour only while a document loads.
const focusOnMount = (element: HTMLButtonElement | null) => element?.focus();

/**
 * The modal for results, errors and confirmations. It closes only through its buttons: the
 * overlay does nothing, and Escape only picks a button marked for it, so a destructive choice is
 * never made by a stray click.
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

  const escapeButton = visible ? row.find((button) => button.escape) : undefined;
  useEffect(() => {
    if (!escapeButton) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      press(escapeButton);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  });

  return (
    <Modal visible={visible} role="alertdialog" labelledBy={titleId} describedBy={messageId}>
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
            ref={button.autoFocus ? focusOnMount : undefined}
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
