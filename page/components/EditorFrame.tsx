import { useLayoutEffect, useRef, type KeyboardEvent, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { HeaderBar } from "./HeaderBar";
import { useShortcuts } from "./useShortcuts";

const TEXT_FIELDS =
  "input:not([type=button]):not([type=checkbox]):not([type=radio]):not(:disabled), textarea";

/** The first field without text, else the first field; the one a user fills next. */
function firstEmptyField(body: HTMLElement): HTMLInputElement | HTMLTextAreaElement | undefined {
  const fields = [...body.querySelectorAll<HTMLInputElement | HTMLTextAreaElement>(TEXT_FIELDS)];
  return fields.find((field) => field.value === "") ?? fields[0];
}

/**
 * The add and edit screens: their bar (Cancel goes back where the editor was opened from) over the
 * form. The keyboard works as in a dialog: the first empty field has the focus at the start, Enter
 * in a one-line field saves, and Escape cancels.
 */
export function EditorFrame({
  title,
  saveLabel,
  onSave,
  children,
}: {
  title: string;
  saveLabel: string;
  onSave: () => void;
  children: ReactNode;
}) {
  const navigate = useNavigate();
  const body = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    if (body.current) firstEmptyField(body.current)?.focus();
  }, []);

  useShortcuts({ Escape: () => void navigate(-1) });

  function saveOnEnter(event: KeyboardEvent<HTMLElement>) {
    const oneLine = event.target instanceof HTMLInputElement && event.target.matches(TEXT_FIELDS);
    if (event.key !== "Enter" || !oneLine || event.nativeEvent.isComposing) return;
    event.preventDefault();
    onSave();
  }

  return (
    <section aria-label={title} className="flex h-full flex-col" onKeyDown={saveOnEnter}>
      {/* First in the document, so that Tab reaches every field before the bar's buttons. */}
      <div ref={body} className="thin-scrollbar min-h-0 flex-1 overflow-y-auto">
        {children}
      </div>
      <div className="order-first">
        <HeaderBar
          start={
            <button
              type="button"
              title="Cancel (Esc)"
              className="text-primary transition-colors hover:text-primary-text-hover"
              onClick={() => void navigate(-1)}
            >
              Cancel
            </button>
          }
          title={title}
          end={
            <button
              type="button"
              title={`${saveLabel} (Enter)`}
              className="font-bold text-primary transition-colors hover:text-primary-text-hover"
              onClick={onSave}
            >
              {saveLabel}
            </button>
          }
        />
      </div>
    </section>
  );
}
