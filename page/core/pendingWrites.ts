import { nextTask } from "./nextTask";

// Store work that has to reach the host before the window closes: once the window is gone no reply
// reaches the page, and a write it had not sent by then is lost.

let running = 0;
const waiting: (() => void)[] = [];

/** Wraps `work` so that every call of it counts as a pending write until it settles. */
export function pendingWrite<A extends unknown[], R>(work: (...args: A) => Promise<R>) {
  return (...args: A): Promise<R> => {
    running += 1;
    return work(...args).finally(() => {
      running -= 1;
      if (running === 0) for (const wake of waiting.splice(0)) wake();
    });
  };
}

/** Resolves once no pending write is left. */
export async function pendingWritesSettled(): Promise<void> {
  for (;;) {
    if (running > 0) await new Promise<void>((resolve) => waiting.push(resolve));
    // Work that just settled may start its next step (the queued vault write, the write-back of a
    // creation) from its own continuation; those have all run by the next task. Not a timer: the
    // window may be minimized when it is asked to close, and timers are throttled then.
    await nextTask();
    if (running === 0) return;
  }
}
