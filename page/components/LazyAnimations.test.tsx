import { render, screen, waitFor } from "@testing-library/preact";
import { AnimatePresence, m } from "motion/react";
import { describe, expect, it } from "vitest";
import { LazyAnimations } from "./LazyAnimations";

function Fading({ shown }: { shown: boolean }) {
  return (
    <LazyAnimations>
      <AnimatePresence>
        {shown && (
          <m.p
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            exit={{ opacity: 0 }}
            transition={{ duration: 0.05 }}
          >
            note
          </m.p>
        )}
      </AnimatePresence>
    </LazyAnimations>
  );
}

// An element left at its initial look would stay invisible: the features must arrive and run.
// The cases run in order: the first fetches the features, the second finds them at hand.
describe("LazyAnimations", () => {
  it.each(["before the features were fetched", "once they are at hand"])(
    "animates an element mounted %s in, and out again",
    async () => {
      const view = render(<Fading shown />);
      await waitFor(() => expect(screen.getByText("note")).toHaveStyle({ opacity: "1" }));

      view.rerender(<Fading shown={false} />);
      await waitFor(() => expect(screen.queryByText("note")).not.toBeInTheDocument());
    },
  );
});
