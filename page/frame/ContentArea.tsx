import { useLayoutEffect, useRef, type ReactNode } from "react";
import { useLocation } from "react-router";

/**
 * The scrolling area that holds the current screen. It keeps one scroll position for every
 * screen, so it goes back to the top on each change of path: a screen never opens cut off where
 * the last one was scrolled to.
 */
export function ContentArea({ children }: { children: ReactNode }) {
  const { pathname } = useLocation();
  const area = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    if (area.current) area.current.scrollTop = 0;
  }, [pathname]);
  return (
    <div ref={area} className="thin-scrollbar h-full overflow-y-auto">
      {children}
    </div>
  );
}
