// GTK's file chooser driven from the keyboard, as a person without a mouse drives it: the path
// typed into its location field, Enter to accept, Escape to cancel.
import { sleep, waitFor } from "./harness.js";

/** The app's dialog of that title once it is on screen and has the keyboard. */
export async function chooser(app, title) {
  const id = await waitFor(
    async () =>
      (await app.xdotool("search", "--onlyvisible", "--name", `^${title}$`)).stdout.trim().split("\n").pop(),
    { what: `the dialog "${title}"` },
  );
  await app.activate(id);
  return id;
}

export const chooserKeys = (app, ...names) => app.xdotool("key", "--clearmodifiers", ...names);

/**
 * Types a path. When it names a file that is there, GTK offers it as a completion in a pop-up
 * that takes the next Enter, so the caller presses Enter once more.
 */
export async function typePath(app, target) {
  await app.xdotool("type", "--delay", "30", target);
  await sleep(1500);
}

/** Names an existing file in the open dialog of that title; one more Enter opens it. */
export async function nameInOpenDialog(app, title, file) {
  await chooser(app, title);
  await chooserKeys(app, "ctrl+l");
  await typePath(app, file);
  await chooserKeys(app, "Return");
}

/** Picks an existing file in the open dialog of that title. */
export async function openThrough(app, title, file) {
  await nameInOpenDialog(app, title, file);
  await chooserKeys(app, "Return");
}

/** Names a new file in the save dialog of that title, in place of the suggested name. */
export async function saveThrough(app, title, file) {
  await chooser(app, title);
  await chooserKeys(app, "ctrl+a");
  await typePath(app, file);
  await chooserKeys(app, "Return");
}
