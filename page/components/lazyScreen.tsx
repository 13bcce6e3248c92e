import { lazy, type ComponentType } from "react";

const waiting: (() => Promise<void>)[] = [];
const arriving: Promise<void>[] = [];
let prefetching = false;

/**
 * A screen (or the unlocked layout) in a chunk of its own. Once fetched it renders at once, so a
 * navigation never waits: `lazy` alone suspends for a tick on every first visit, even with
 * the chunk at hand.
 */
export function lazyScreen<P extends object>(load: () => Promise<ComponentType<P>>): ComponentType<P> {
  let screen: ComponentType<P> | undefined;
  let fetching: Promise<void> | undefined;
  const fetch = () =>
    (fetching ??= load().then((loaded) => {
      screen = loaded;
    }));
  // Chunks declared inside a prefetched chunk are fetched as soon as it runs.
  if (prefetching) arriving.push(fetch());
  else waiting.push(fetch);
  const Pending = lazy(() => fetch().then(() => ({ default: screen! })));
  return function LazyScreen(props: P) {
    const Screen = screen ?? Pending;
    return <Screen {...props} />;
  };
}

/**
 * Fetches every chunk made by `lazyScreen`, now and from here on, ahead of its first use;
 * resolves once those declared so far have arrived, with the chunks that they declare in turn.
 */
export async function prefetchScreens() {
  prefetching = true;
  arriving.push(...waiting.splice(0).map((fetch) => fetch()));
  // A chunk declares its own screens while it runs, which is before its fetch resolves.
  while (arriving.length > 0) await Promise.all(arriving.splice(0));
}
