import { AnimatePresence, LazyMotion, domAnimation } from "motion/react";
import type { VaultItem } from "../../core/vaultItem";
import { LoginRow, ROW_SLOT } from "./LoginRow";
import { useVisibleRows } from "./useVisibleRows";

/**
 * The scrolling list of logins. Only the rows near the view are mounted, so a vault of thousands
 * of logins filters and scrolls as fast as a small one. The rows take only motion's animations:
 * the full set gives every row a layout-projection node, which a search that replaces all of them
 * pays for on the keystroke.
 */
export function LoginList({ logins }: { logins: VaultItem[] }) {
  const { box, onScroll, first, last, total } = useVisibleRows(logins.length, ROW_SLOT);
  return (
    <div ref={box} onScroll={onScroll} className="thin-scrollbar min-h-0 flex-1 overflow-y-auto px-8 pb-8">
      <ul aria-label="Passwords" className="relative" style={{ height: total }}>
        <LazyMotion features={domAnimation}>
          <AnimatePresence>
            {logins.slice(first, last).map((item, offset) => (
              <LoginRow key={item.id} item={item} index={first + offset} />
            ))}
          </AnimatePresence>
        </LazyMotion>
      </ul>
    </div>
  );
}
