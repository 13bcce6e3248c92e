import { ChevronRight } from "lucide-react";
import { m } from "motion/react";
import { memo } from "react";
import { useNavigate } from "react-router";
import { SiteIcon } from "../../components/SiteIcon";
import { fieldText } from "../../core/fieldText";
import type { VaultItem } from "../../core/vaultItem";

/** Row height plus the gap to the next row, in pixels; the list places rows by it. */
export const ROW_SLOT = 92;

/**
 * One login of the vault list, placed absolutely at its index; a click opens its detail view. A
 * keystroke in the search re-renders only the rows whose item or place changed.
 */
export const LoginRow = memo(function LoginRow({ item, index }: { item: VaultItem; index: number }) {
  const navigate = useNavigate();
  const name = fieldText(item.name);
  const email = fieldText(item.email);
  return (
    <m.li
      className="absolute inset-x-0 h-20"
      style={{ top: index * ROW_SLOT }}
      initial={{ opacity: 0, y: 20 }}
      animate={{ opacity: 1, y: 0 }}
      exit={{ opacity: 0, scale: 0.95 }}
      transition={{ duration: 0.2 }}
    >
      <button
        type="button"
        className="group flex h-full w-full items-center gap-4 rounded-2xl border border-border bg-card px-4 text-left transition-colors hover:bg-inputBg"
        onClick={() => navigate(`/view-password/${item.id}`)}
      >
        <SiteIcon name={name} url={fieldText(item.url)} color={fieldText(item.color)} size="medium" />
        <span className="min-w-0 flex-1">
          <span className="block truncate font-bold text-text">{name}</span>
          {/* A blank line keeps rows without an e-mail the same height. */}
          <span className="block truncate text-sm text-subText">{email || "\u00a0"}</span>
        </span>
        <ChevronRight
          size={20}
          className="shrink-0 text-primary opacity-0 transition-opacity group-hover:opacity-100"
          aria-hidden="true"
        />
      </button>
    </m.li>
  );
});
