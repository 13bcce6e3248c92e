import { useCallback, useState } from "react";
import { placeRows, type RowSlot } from "../../core/logins/rowSlots";
import type { VaultItem } from "../../core/vault/vaultItem";

/** One mounted row: which login it shows, where, and whether that login has left the view. */
export interface ListRow {
  row: number;
  item: VaultItem;
  index: number;
  turn: number;
  leaving: boolean;
}

interface Placed {
  logins: readonly VaultItem[];
  first: number;
  last: number;
  slots: RowSlot[];
  rows: ListRow[];
}

function place(previous: Placed | null, logins: readonly VaultItem[], first: number, last: number): Placed {
  const visible = logins.slice(first, last);
  const placement = placeRows(
    previous?.slots ?? [],
    visible.map((item) => item.id),
  );
  const rows = placement.rows.map((row, offset) => ({
    row,
    item: visible[offset]!,
    index: first + offset,
    turn: placement.slots[row]!.turn,
    leaving: false,
  }));
  // A row whose login left and that no newcomer took stays a moment, fading out where it was.
  const taken = new Set(placement.rows);
  for (const old of previous?.rows ?? []) {
    if (!taken.has(old.row)) rows.push(old.leaving ? old : { ...old, leaving: true });
  }
  return { logins, first, last, slots: placement.slots, rows };
}

/**
 * The rows that draw the mounted logins `logins[first..last)`, kept across renders: a keystroke
 * that swaps what the view shows refills the rows it has instead of unmounting them and mounting
 * new ones. Rows left over fade out until `removeRow` drops them.
 */
export function useRowSlots(logins: readonly VaultItem[], first: number, last: number) {
  const [placed, setPlaced] = useState(() => place(null, logins, first, last));
  const removeRow = useCallback(
    (row: number) =>
      setPlaced((current) => ({
        ...current,
        rows: current.rows.filter((shown) => !(shown.leaving && shown.row === row)),
      })),
    [],
  );
  let current = placed;
  if (placed.logins !== logins || placed.first !== first || placed.last !== last) {
    // Derived from the previous placement while rendering, so the rows change in the same commit.
    current = place(placed, logins, first, last);
    setPlaced(current);
  }
  return { rows: current.rows, removeRow };
}
