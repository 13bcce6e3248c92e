import { describe, expect, it } from "vitest";
import { placeRows, type RowSlot } from "./rowSlots";

/** Places each list of ids in turn, as successive renders would, and gives the last placement. */
function placeInTurn(views: string[][]) {
  let slots: RowSlot[] = [];
  let rows: number[] = [];
  for (const ids of views) ({ slots, rows } = placeRows(slots, ids));
  return { rows, turns: rows.map((row) => slots[row]!.turn), slots };
}

describe("placeRows", () => {
  it.each([
    {
      what: "a first view takes new rows in order",
      views: [["a", "b", "c"]],
      rows: [0, 1, 2],
      turns: [0, 0, 0],
    },
    {
      what: "logins that stay keep their rows, also when they move",
      views: [
        ["a", "b", "c"],
        ["c", "a"],
      ],
      rows: [2, 0],
      turns: [0, 0],
    },
    {
      what: "a newcomer takes the row of a login that left, in a new turn",
      views: [
        ["a", "b", "c"],
        ["b", "c", "d"],
      ],
      rows: [1, 2, 0],
      turns: [0, 0, 1],
    },
    {
      what: "a view replaced whole reuses every row",
      views: [
        ["a", "b"],
        ["c", "d"],
      ],
      rows: [0, 1],
      turns: [1, 1],
    },
    {
      what: "newcomers fill freed rows lowest first, then new ones",
      views: [["a", "b", "c"], ["b"], ["x", "b", "y", "z"]],
      rows: [0, 1, 2, 3],
      turns: [1, 0, 1, 0],
    },
    {
      what: "a login that left and came back appears afresh",
      views: [["a", "b"], ["b"], ["a", "b"]],
      rows: [0, 1],
      turns: [1, 0],
    },
    {
      what: "a login listed twice gets two rows",
      views: [["a"], ["a", "a"]],
      rows: [0, 1],
      turns: [0, 0],
    },
    { what: "an empty view keeps no row", views: [["a", "b"], []], rows: [], turns: [] },
  ])("$what", ({ views, rows, turns }) => {
    const placed = placeInTurn(views);
    expect(placed.rows).toEqual(rows);
    expect(placed.turns).toEqual(turns);
  });

  it("frees the rows of logins that left the view, and never grows past the largest view", () => {
    const { slots } = placeInTurn([["a", "b", "c"], ["b"], ["d", "e"], ["f", "g", "h"]]);
    expect(slots.map((slot) => slot.id)).toEqual(["f", "g", "h"]);
    expect(placeInTurn([["a", "b", "c"], ["b"]]).slots.map((slot) => slot.id)).toEqual([null, "b", null]);
  });
});
