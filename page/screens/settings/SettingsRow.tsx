import { ChevronRight, type LucideIcon } from "lucide-react";
import type { ReactNode } from "react";
import { tintedTile } from "./tint";

export interface SettingsRowProps {
  icon: LucideIcon;
  /** Any CSS colour, a theme variable included; the tile takes it at 20 %. */
  colour: string;
  label: string;
  /** What sits at the right; a chevron when absent. */
  trailing?: ReactNode;
  /** Rows without an action are plain rows that don't highlight. */
  onPress?: () => void;
}

/** One row of a settings group: a tinted icon tile, the label, and the right-hand side. */
export function SettingsRow({ icon: Icon, colour, label, trailing, onPress }: SettingsRowProps) {
  const content = (
    <>
      <span
        className="flex h-9 w-9 shrink-0 items-center justify-center rounded-lg"
        style={tintedTile(colour)}
      >
        <Icon size={18} aria-hidden="true" />
      </span>
      <span className="flex-1 text-left text-text">{label}</span>
      {trailing ?? <ChevronRight size={18} className="text-subText" aria-hidden="true" />}
    </>
  );
  const layout = "flex w-full items-center gap-4 px-4 py-3.5";

  return onPress ? (
    <button type="button" className={`${layout} transition-colors hover:bg-inputBg`} onClick={onPress}>
      {content}
    </button>
  ) : (
    <div className={layout}>{content}</div>
  );
}
