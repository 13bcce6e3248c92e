import { useCallback, useState } from "react";
import type { AlertDialogProps } from "./AlertDialog";

/** What a screen fills in to show its dialog. */
export type AlertContent = Omit<AlertDialogProps, "visible" | "onClose">;

const HIDDEN: AlertDialogProps = { visible: false, title: "", message: "", onClose: () => {} };

/**
 * A screen's dialog state: `show` fills and opens it; closing keeps the content, so the dialog
 * does not go blank while it fades out. Spread `dialog` onto `AlertDialog`.
 */
export function useAlertDialog() {
  const [content, setContent] = useState<AlertContent & { visible: boolean }>(HIDDEN);
  const show = useCallback((next: AlertContent) => setContent({ ...next, visible: true }), []);
  const onClose = useCallback(() => setContent((current) => ({ ...current, visible: false })), []);
  return { dialog: { ...content, onClose }, show };
}
