import type { DialogContent } from "./useAlertDialog";

/** What a detail screen says after copying a field, named by `label`, to the clipboard. */
export function copyOutcome(label: string, copied: boolean): DialogContent {
  return copied
    ? { type: "success", title: "Copied", message: `${label} copied to clipboard.` }
    : { type: "error", title: "Error", message: "Failed to copy text." };
}

/** The question before an item is deleted; only "Delete" runs `onDelete`. */
export function deleteConfirmation(title: string, onDelete: () => void): DialogContent {
  return {
    type: "warning",
    title,
    message: "Are you sure? This action cannot be undone.",
    buttons: [
      { text: "Cancel", style: "cancel" },
      { text: "Delete", style: "destructive", onPress: onDelete },
    ],
  };
}
