import { useEffect } from "react";
import { shortcutOf } from "../core/keyboardShortcut";

/**
 * Runs the handler of a shortcut ("Ctrl+N", "Escape") pressed anywhere in the window while the
 * calling screen is shown. A key that something else has already taken (an open dialog, a field's
 * own Escape) is left alone; a handler that gives false leaves the key to the page.
 */
export function useShortcuts(handlers: Record<string, (event: KeyboardEvent) => boolean | void>) {
  // Subscribed again after every render, so the handlers always see the screen's current values.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.isComposing) return;
      const handler = handlers[shortcutOf(event)];
      if (handler && handler(event) !== false) event.preventDefault();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  });
}
