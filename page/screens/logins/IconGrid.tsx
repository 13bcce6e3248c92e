import {
  Briefcase,
  Camera,
  Key,
  Landmark,
  Laptop,
  Mail,
  MessageCircle,
  Search,
  ShoppingCart,
  Wallet,
  type LucideIcon,
} from "lucide-react";
import type { CSSProperties, ReactNode } from "react";
import { FAVICON_CHOICE } from "../../core/logins/passwordForm";
import { servicePresets } from "../../core/logins/servicePresets";

const GLYPHS: Record<string, LucideIcon> = {
  amazon: ShoppingCart,
  google: Search,
  apple: Laptop,
  instagram: Camera,
  twitter: MessageCircle,
  linkedin: Briefcase,
  bank: Landmark,
  crypto: Wallet,
  mail: Mail,
  other: Key,
};

function Tile({
  label,
  selected,
  onSelect,
  children,
  className,
  style,
}: {
  label: string;
  selected: boolean;
  onSelect: () => void;
  children: ReactNode;
  className: string;
  style?: CSSProperties;
}) {
  return (
    <button
      type="button"
      aria-label={label}
      aria-pressed={selected}
      className="flex w-16 flex-col items-center gap-1"
      onClick={onSelect}
    >
      <span
        className={`flex h-14 w-14 items-center justify-center rounded-2xl transition-all ${className}`}
        style={style}
      >
        {children}
      </span>
      <span
        className={`w-full truncate text-center text-xs ${selected ? "font-bold text-text" : "text-subText"}`}
      >
        {label}
      </span>
    </button>
  );
}

export interface IconGridProps {
  selected: string;
  /** The "Website" tile's image; no such tile while null. */
  favicon: string | null;
  onSelectFavicon: () => void;
  onSelectPreset: (id: string, color: string) => void;
}

/** The editor's icon choice: the site's favicon when there is one, then the ten presets. */
export function IconGrid({ selected, favicon, onSelectFavicon, onSelectPreset }: IconGridProps) {
  return (
    <div className="thin-scrollbar flex max-h-[170px] flex-wrap gap-x-2 gap-y-2 overflow-y-auto p-1">
      {favicon && (
        <Tile
          label="Website"
          selected={selected === FAVICON_CHOICE}
          onSelect={onSelectFavicon}
          className={`bg-card ${selected === FAVICON_CHOICE ? "border-2 border-primary" : "border border-border"}`}
        >
          <img src={favicon} alt="Favicon" className="h-8 w-8 object-contain" draggable={false} />
        </Tile>
      )}
      {servicePresets.map(({ id, label, color }) => {
        const Glyph = GLYPHS[id]!;
        const isSelected = selected === id;
        return (
          <Tile
            key={id}
            label={label}
            selected={isSelected}
            onSelect={() => onSelectPreset(id, color)}
            className={isSelected ? "text-on-filled" : "border border-border bg-card text-subText"}
            // The glow is the preset's colour at 25% opacity.
            style={isSelected ? { backgroundColor: color, boxShadow: `0 4px 14px ${color}40` } : undefined}
          >
            <Glyph size={24} aria-hidden="true" />
          </Tile>
        );
      })}
    </div>
  );
}
