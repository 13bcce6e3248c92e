/** The keys of an event as a shortcut is written: "Ctrl+N", "Escape"; Ctrl and Cmd alike. */
export function shortcutOf(
  event: Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "altKey" | "shiftKey">,
) {
  const key = event.key.length === 1 ? event.key.toUpperCase() : event.key;
  const parts = [
    event.ctrlKey || event.metaKey ? "Ctrl" : "",
    event.altKey ? "Alt" : "",
    event.shiftKey && key.length > 1 ? "Shift" : "",
    key,
  ];
  return parts.filter(Boolean).join("+");
}

/** Whether the user has text selected in the page, which a copy key should copy instead. */
export function hasTextSelection(): boolean {
  const active = document.activeElement;
  if (active instanceof HTMLInputElement || active instanceof HTMLTextAreaElement) {
    return active.selectionStart !== active.selectionEnd;
  }
  return (window.getSelection()?.toString() ?? "") !== "";
}
