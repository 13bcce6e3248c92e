import { useCallback } from "react";
import { useNavigate } from "react-router";
import type { VaultItem } from "../../core/vault/vaultItem";
import { LoginRow, ROW_SLOT } from "./LoginRow";
import { useRowSlots } from "./useRowSlots";
import { useVisibleRows } from "./useVisibleRows";

/**
 * The scrolling list of logins. Only the rows near the view are mounted, so a vault of thousands
 * of logins filters and scrolls as fast as a small one, and a row whose login leaves the view is
 * handed the next login that enters it: a keystroke that replaces every visible login then only
 * refills the rows.
 */
export function LoginList({ logins }: { logins: readonly VaultItem[] }) {
  const { box, onScroll, first, last, total } = useVisibleRows(logins.length, ROW_SLOT);
  const { rows, removeRow } = useRowSlots(logins, first, last);
  const navigate = useNavigate();
  const open = useCallback((id: string) => navigate(`/view-password/${id}`), [navigate]);
  return (
    <div ref={box} onScroll={onScroll} className="thin-scrollbar min-h-0 flex-1 overflow-y-auto px-8 pb-8">
      <ul aria-label="Passwords" className="relative" style={{ height: total }}>
        {rows.map(({ row, ...shown }) => (
          <LoginRow key={row} row={row} {...shown} onOpen={open} onLeft={removeRow} />
        ))}
      </ul>
    </div>
  );
}
