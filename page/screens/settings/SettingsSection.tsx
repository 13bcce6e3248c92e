import type { ReactNode } from "react";

export interface SettingsSectionProps {
  title: string;
  /** The danger zone's heading and outline take the danger colour. */
  danger?: boolean;
  children: ReactNode;
}

/** A small capitalised heading over a rounded group of rows separated by lines. */
export function SettingsSection({ title, danger = false, children }: SettingsSectionProps) {
  return (
    <div role="group" aria-label={title} className="mb-8">
      <h2
        className={`mb-3 ml-1 text-xs font-bold tracking-wider uppercase ${danger ? "text-danger" : "text-subText"}`}
      >
        {title}
      </h2>
      <div
        className={`divide-y overflow-hidden rounded-2xl border bg-card ${
          danger ? "divide-danger/30 border-danger/30" : "divide-border border-border"
        }`}
      >
        {children}
      </div>
    </div>
  );
}
