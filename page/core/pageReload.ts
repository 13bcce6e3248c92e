/** Starts the page over from its entry document: every piece of page state is dropped. */
export function reloadPage(): void {
  window.location.reload();
}
