import { createStore } from "zustand/vanilla";
import { invoke } from "./bridge";
import { subscribe } from "./hostEvents";
import { pendingWritesSettled } from "./pendingWrites";
import { unsavedChanges } from "./vault/vaultStore";

// The page's own window is the one labelled "main"; its title bar replaces the system's.

const CLOSE_REQUESTED = "window-close-requested";

function operate(operation: string) {
  invoke(`plugin:window|${operation}`, { label: "main" }).catch((error: unknown) => {
    console.error(`Window operation ${operation} failed:`, error);
  });
}

export const minimizeWindow = () => operate("minimize");
export const toggleMaximizeWindow = () => operate("toggle_maximize");
/** Set while the user is asked whether to close with changes that could not be saved. */
export const closeQuestion = createStore<{ asking: boolean }>()(() => ({ asking: false }));

/**
 * Closes the window once every write has reached the host, unless the newest change could not be
 * saved: then the user is asked first, and the host waits for the answer.
 */
export const closeWindow = () =>
  void pendingWritesSettled().then(() => {
    if (unsavedChanges.getState().failure === null) return operate("close");
    closeQuestion.setState({ asking: true });
    invoke("hold_window_close").catch((error: unknown) => {
      console.error("Failed to hold the window open:", error);
    });
  });

/** The user's answer to `closeQuestion`. */
export function answerCloseQuestion(close: boolean) {
  closeQuestion.setState({ asking: false });
  if (close) operate("close");
}

/**
 * Answers the host's requests to close (the window manager's close, the end of the session) by
 * closing once the writes are done; the host closes on its own when nobody answers in time. Gives
 * the function that stops answering.
 */
export function answerCloseRequests(): () => void {
  return subscribe(CLOSE_REQUESTED, closeWindow, "close requests");
}
