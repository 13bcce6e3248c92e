import { X } from "lucide-react";
import { useLocation, useNavigate } from "react-router";

/**
 * The round cross at the top right of a screen opened from the settings: one step back. With nothing
 * to go back to (the screen was the first one shown), it goes to the settings instead.
 */
export function CloseButton({ label }: { label: string }) {
  const navigate = useNavigate();
  // The router keys the entry the page started on "default"; every later entry has its own key.
  const firstEntry = useLocation().key === "default";

  function close() {
    if (firstEntry) void navigate("/settings");
    else void navigate(-1);
  }

  return (
    <button
      type="button"
      aria-label={label}
      className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-inputBg text-text transition-colors hover:bg-border"
      onClick={close}
    >
      <X size={20} aria-hidden="true" />
    </button>
  );
}
