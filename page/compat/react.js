import compat from "preact/compat";

export * from "preact/compat";

/**
 * Preact has no `useOptimistic`. The router's data router imports it, and sets the optimistic
 * state only when told to run its updates as transitions, which nothing here does: the state it
 * is given is all there is to show.
 */
export function useOptimistic(state) {
  return [state, () => {}];
}

export default { ...compat, useOptimistic };
