import { ShieldAlert } from "lucide-react";
import { useNavigate } from "react-router";

export interface ItemNotFoundProps {
  /** The screen's name, as its section is labelled. */
  screen: string;
  text: string;
  /** The way back: its label and path. */
  back: { label: string; to: string };
}

/** What a detail screen shows for an `id` that no item has. */
export function ItemNotFound({ screen, text, back }: ItemNotFoundProps) {
  const navigate = useNavigate();
  return (
    <section aria-label={screen} className="flex h-full flex-col items-center justify-center gap-4">
      <ShieldAlert size={64} className="text-subText opacity-50" aria-hidden="true" />
      <p className="text-lg text-text">{text}</p>
      <button
        type="button"
        className="text-primary transition-colors hover:text-primary-text-hover"
        onClick={() => navigate(back.to)}
      >
        {back.label}
      </button>
    </section>
  );
}
