import { ChevronRight } from "lucide-react";
import { memo, useEffect } from "react";
import { SiteIcon } from "../../components/SiteIcon";
import { fieldText } from "../../core/fieldText";
import type { VaultItem } from "../../core/vault/vaultItem";

/** Row height plus the gap to the next row, in pixels; the list places rows by it. */
export const ROW_SLOT = 92;

/** How long a row takes to appear or leave; the theme's row animations last as long. */
const ROW_ANIMATION_MS = 200;

// The same element every render, so the renderer never re-renders the icon.
const CHEVRON = (
  <ChevronRight
    size={20}
    className="shrink-0 text-primary opacity-0 transition-opacity group-hover:opacity-100"
    aria-hidden="true"
  />
);

// Two names for the same keyframes: switching between them is what restarts the animation when a
// row is handed a new login.
const APPEAR = ["animate-row-appear", "animate-row-appear-again"];

/**
 * One login of the vault list, placed absolutely at its index; a click opens its detail view.
 * `turn` counts the logins this row has shown: each new one appears afresh, with a tile of its
 * own, so nothing of the previous login (not even a favicon that failed) carries over.
 */
export const LoginRow = memo(function LoginRow({
  row,
  item,
  index,
  turn,
  leaving,
  onOpen,
  onLeft,
}: {
  row: number;
  item: VaultItem;
  index: number;
  turn: number;
  leaving: boolean;
  onOpen: (id: string) => void;
  onLeft: (row: number) => void;
}) {
  useEffect(() => {
    if (!leaving) return;
    const timer = setTimeout(() => onLeft(row), ROW_ANIMATION_MS);
    return () => clearTimeout(timer);
  }, [leaving, onLeft, row]);
  const name = fieldText(item.name);
  const email = fieldText(item.email);
  return (
    <li
      className={`absolute inset-x-0 h-20 ${leaving ? "pointer-events-none animate-row-leave" : APPEAR[turn % 2]}`}
      style={{ top: index * ROW_SLOT }}
    >
      <button
        type="button"
        className="group flex h-full w-full items-center gap-4 rounded-2xl border border-border bg-card px-4 text-left transition-colors hover:bg-inputBg"
        onClick={() => onOpen(item.id)}
      >
        <SiteIcon
          key={turn}
          name={name}
          url={fieldText(item.url)}
          color={fieldText(item.color)}
          size="medium"
        />
        <span className="min-w-0 flex-1">
          <span className="block truncate font-bold text-text">{name}</span>
          {/* A blank line keeps rows without an e-mail the same height. */}
          <span className="block truncate text-sm text-subText">{email || "\u00a0"}</span>
        </span>
        {CHEVRON}
      </button>
    </li>
  );
});
