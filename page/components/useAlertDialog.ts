import { useCallback, useState } from "react";
import type { AlertButton } from "./AlertDialog";

export interface DialogContent {
  title: string;
  message: string;
  type?: string;
  buttons?: AlertButton[];
}

const HIDDEN = { visible: false, title: "", message: "" };

/**
 * A screen's dialog state: `show` fills and opens it; closing hides it but keeps the content, so
 * the dialog still reads right while it fades out. Spread `props` into `AlertDialog`.
 */
export function useAlertDialog() {
  const [dialog, setDialog] = useState<DialogContent & { visible: boolean }>(HIDDEN);
  const show = useCallback((content: DialogContent) => setDialog({ ...content, visible: true }), []);
  const onClose = useCallback(() => setDialog((current) => ({ ...current, visible: false })), []);
  return { show, props: { ...dialog, onClose } };
}
