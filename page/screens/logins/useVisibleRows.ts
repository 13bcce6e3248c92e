import { useLayoutEffect, useRef, useState, type UIEvent } from "react";

/** Rows kept mounted above and below the view, so rows that scroll in have finished appearing. */
const OVERSCAN = 3;

/**
 * Which of `count` rows, each `slot` pixels apart, a scrolling box needs to mount: the ones in view
 * and a few either side. Before the box has been measured it assumes the window's height.
 */
export function useVisibleRows(count: number, slot: number) {
  const box = useRef<HTMLDivElement>(null);
  const [top, setTop] = useState(0);
  const [height, setHeight] = useState(() => window.innerHeight);

  useLayoutEffect(() => {
    const element = box.current;
    if (!element) return;
    const observer = new ResizeObserver(() => setHeight(element.clientHeight || window.innerHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  // Only a change of the first row re-renders; scrolling within a row's height does not.
  const onScroll = (event: UIEvent<HTMLDivElement>) =>
    setTop(Math.floor(event.currentTarget.scrollTop / slot) * slot);

  const first = Math.max(0, Math.floor(top / slot) - OVERSCAN);
  const last = Math.min(count, Math.ceil((top + height) / slot) + OVERSCAN);
  return { box, onScroll, first, last, total: count * slot };
}
