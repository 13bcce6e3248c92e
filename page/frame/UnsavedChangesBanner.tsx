import { TriangleAlert } from "lucide-react";
import { useStore } from "zustand";
import { unsavedChanges } from "../core/vault/vaultStore";

/**
 * Stays across the bottom of the window, locked or not, for as long as the newest change of the
 * vault is only in memory: the writer keeps trying, and the user must know not to rely on the disk.
 * The frame makes room for it rather than letting it cover the sidebar's foot.
 */
export function UnsavedChangesBanner() {
  const failure = useStore(unsavedChanges, (state) => state.failure);
  if (failure === null) return null;
  return (
    <div
      role="alert"
      className="flex shrink-0 items-center gap-3 border-t border-warning/40 bg-card px-6 py-3 text-sm text-text"
    >
      <TriangleAlert size={20} className="shrink-0 text-warning" aria-hidden="true" />
      <p>
        Your latest changes could not be saved: {failure}. They are kept in this window and will be saved as
        soon as possible.
      </p>
    </div>
  );
}
