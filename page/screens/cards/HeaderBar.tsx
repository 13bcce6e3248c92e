import type { ReactNode } from "react";

/** The bar across the top of a card screen: an action at each end, an optional title between. */
export function HeaderBar({ start, title, end }: { start: ReactNode; title?: string; end: ReactNode }) {
  return (
    <header className="grid shrink-0 grid-cols-[1fr_auto_1fr] items-center border-b border-border bg-card px-6 py-4">
      <div className="justify-self-start">{start}</div>
      {title ? <h1 className="text-lg font-semibold text-text">{title}</h1> : <span />}
      <div className="justify-self-end">{end}</div>
    </header>
  );
}
