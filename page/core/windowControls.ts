import { invoke, listen, unlisten } from "./bridge";
import { pendingWritesSettled } from "./pendingWrites";

// The page's own window is the one labelled "main"; its title bar replaces the system's.

const CLOSE_REQUESTED = "window-close-requested";

function operate(operation: string) {
  invoke(`plugin:window|${operation}`, { label: "main" }).catch((error: unknown) => {
    console.error(`Window operation ${operation} failed:`, error);
  });
}

export const minimizeWindow = () => operate("minimize");
export const toggleMaximizeWindow = () => operate("toggle_maximize");
/** Closes the window once every write has reached the host. */
export const closeWindow = () => void pendingWritesSettled().then(() => operate("close"));

/**
 * Answers the host's requests to close (the window manager's close, the end of the session) by
 * closing once the writes are done; the host closes on its own when nobody answers in time. Gives
 * the function that stops answering.
 */
export function answerCloseRequests(): () => void {
  const subscription = listen(CLOSE_REQUESTED, closeWindow).catch((error: unknown) => {
    console.error("Failed to listen for close requests:", error);
    return null;
  });
  return () => {
    subscription
      .then((id) => (id === null ? undefined : unlisten(CLOSE_REQUESTED, id)))
      .catch((error: unknown) => console.error("Failed to stop listening for close requests:", error));
  };
}
