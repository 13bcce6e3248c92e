import { nextTask } from "./nextTask";

/**
 * Runs `then` once the engine has put out its next frame: a requestAnimationFrame callback runs
 * just before that frame is painted, and a task it queues runs after. A hidden page gets no
 * frames, so there `then` runs at once.
 */
export function afterNextFrame(then: () => void) {
  if (document.visibilityState === "hidden") then();
  else requestAnimationFrame(() => void nextTask().then(then));
}
