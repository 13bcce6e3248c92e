import { ChevronRight, type LucideIcon } from "lucide-react";
import { openLink } from "../../core/openLink";

export interface LinkRowProps {
  icon: LucideIcon;
  /** The tile's colour; the icon on it is white. */
  colour: string;
  label: string;
  url: string;
}

/** A contact row that opens its address in the system's default program. */
export function LinkRow({ icon: Icon, colour, label, url }: LinkRowProps) {
  return (
    <button
      type="button"
      className="group flex w-full items-center gap-4 px-4 py-3 transition-colors hover:bg-inputBg"
      onClick={() => openLink(url)}
    >
      <span
        className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl text-on-filled"
        style={{ backgroundColor: colour }}
      >
        <Icon size={20} aria-hidden="true" />
      </span>
      <span className="flex-1 text-left text-text">{label}</span>
      <ChevronRight
        size={18}
        className="text-subText transition-colors group-hover:text-primary"
        aria-hidden="true"
      />
    </button>
  );
}
