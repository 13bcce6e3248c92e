/**
 * Resolves in a task of its own, after whatever input and painting were waiting. A message to a
 * fresh channel rather than a timer: timers are throttled while the window is hidden or minimized.
 */
export function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    const { port1, port2 } = new MessageChannel();
    port1.onmessage = () => {
      port1.close();
      resolve();
    };
    port2.postMessage(null);
  });
}
