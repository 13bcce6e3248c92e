import type { ReactNode } from "react";
import { CloseButton } from "./CloseButton";

interface SubScreenProps {
  /** The section's accessible name. */
  label: string;
  title: string;
  closeLabel: string;
  /** The space below the title bar. */
  headerSpacing?: "mb-4" | "mb-6";
  children: ReactNode;
}

/** A screen opened from the settings: its title, and the cross that goes back. */
export function SubScreen({ label, title, closeLabel, headerSpacing = "mb-4", children }: SubScreenProps) {
  return (
    <section aria-label={label} className="mx-auto max-w-2xl p-8">
      <div className={`${headerSpacing} flex items-center justify-between gap-4`}>
        <h1 className="text-3xl font-bold text-text">{title}</h1>
        <CloseButton label={closeLabel} />
      </div>
      {children}
    </section>
  );
}
