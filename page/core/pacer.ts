import { nextTask } from "./nextTask";

/**
 * A pause for long work done in small steps: it gives way to input and painting (a task of their
 * own) once the work has run `budgetMs` since it last did, and returns at once before that. Work
 * that turns out quick (a vault whose entries' JSON is cached) then finishes in one task instead of
 * waiting behind whatever the screen does between fixed slices.
 */
export function pacer(budgetMs = 8): () => Promise<void> {
  let since = performance.now();
  return async () => {
    if (performance.now() - since < budgetMs) return;
    await nextTask();
    since = performance.now();
  };
}
