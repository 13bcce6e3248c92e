import type { LucideIcon } from "lucide-react";
import { Link, useLocation } from "react-router";
import { isActivePath } from "../core/navigation";

export interface SidebarLinkProps {
  to: string;
  label: string;
  icon: LucideIcon;
}

/** The look of an entry of the sidebar's navigation, highlighted or not. */
export function sidebarEntryClass(active: boolean): string {
  return `flex w-full items-center gap-3 rounded-lg px-3 py-2.5 text-sm font-medium transition-colors ${
    active ? "bg-primary text-on-filled" : "text-subText hover:bg-inputBg hover:text-text"
  }`;
}

/** A navigation entry that stays highlighted on its own path and on every path below it. */
export function SidebarLink({ to, label, icon: Icon }: SidebarLinkProps) {
  const active = isActivePath(useLocation().pathname, to);
  return (
    <Link to={to} aria-current={active ? "page" : undefined} className={sidebarEntryClass(active)}>
      <Icon size={20} aria-hidden="true" />
      {label}
    </Link>
  );
}
