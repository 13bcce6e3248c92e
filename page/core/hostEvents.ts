import { listen, unlisten, type HostEvent } from "./bridge";

/**
 * Subscribes `handler` to a host event until the returned function is called; a failure either way
 * is logged under `what`, never raised. The stop may come before the subscription is made.
 */
export function subscribe<T>(
  event: string,
  handler: (event: HostEvent<T>) => void,
  what: string,
): () => void {
  const subscription = listen(event, handler).catch((error: unknown) => {
    console.error(`Failed to listen for ${what}:`, error);
    return null;
  });
  return () => {
    subscription
      .then((id) => (id === null ? undefined : unlisten(event, id)))
      .catch((error: unknown) => console.error(`Failed to stop listening for ${what}:`, error));
  };
}
