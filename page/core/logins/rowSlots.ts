/**
 * What one list row shows: the id of its login (null once that login has left the view) and how
 * many logins the row has taken up so far, which tells its screen when to replay the appear
 * animation.
 */
export interface RowSlot {
  id: string | null;
  turn: number;
}

/** The rows after a change of the visible logins, and which row (its index) shows each of them. */
export interface RowPlacement {
  slots: RowSlot[];
  rows: number[];
}

/**
 * Places the visible logins `ids` on the list's rows. A login that was already visible keeps its
 * row. A login that comes into view takes the lowest row no visible login holds any more, so a
 * search that replaces what the view shows reuses the rows instead of making new ones, and starts
 * a new turn there; only when none is left does it get a new row. Rows left over lose their login.
 */
export function placeRows(previous: readonly RowSlot[], ids: readonly string[]): RowPlacement {
  const kept = new Map<string, number>();
  previous.forEach((slot, row) => {
    if (slot.id !== null && !kept.has(slot.id)) kept.set(slot.id, row);
  });
  const wanted = new Set(ids);
  const taken = new Set<number>();
  for (const [id, row] of kept) {
    if (wanted.has(id)) taken.add(row);
    else kept.delete(id);
  }

  const slots = previous.map((slot, row) => (taken.has(row) ? slot : { id: null, turn: slot.turn }));
  let free = 0;
  const rows = ids.map((id) => {
    const row = kept.get(id);
    // A login listed twice keeps its row only once; the second one is placed like a newcomer.
    if (row !== undefined) {
      kept.delete(id);
      return row;
    }
    while (free < slots.length && taken.has(free)) free++;
    if (free < slots.length) {
      slots[free] = { id, turn: slots[free]!.turn + 1 };
    } else {
      slots.push({ id, turn: 0 });
    }
    taken.add(free);
    return free;
  });
  return { slots, rows };
}
