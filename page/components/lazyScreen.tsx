import { lazy, type ComponentType } from "react";

const waiting: (() => Promise<void>)[] = [];
let prefetching = false;

/**
 * A screen (or the unlocked layout) in a chunk of its own. Once fetched it renders at once, so a
 * navigation never waits: `React.lazy` alone suspends for a tick on every first visit, even with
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
  if (prefetching) void fetch();
  else waiting.push(fetch);
  const Pending = lazy(() => fetch().then(() => ({ default: screen! })));
  return function LazyScreen(props: P) {
    const Screen = screen ?? Pending;
    return <Screen {...props} />;
  };
}

/**
 * Fetches every chunk made by `lazyScreen`, now and from here on, ahead of its first use;
 * resolves once those declared so far have arrived.
 */
export async function prefetchScreens() {
  prefetching = true;
  await Promise.all(waiting.splice(0).map((fetch) => fetch()));
}
