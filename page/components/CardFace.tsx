import { Wifi } from "lucide-react";
import { brandGradient } from "../core/cards/cardBrand";
import { groupCardNumber, type CardFaceTexts } from "../core/cards/cardFace";

/**
 * The drawing of a payment card in its brand's colours. It has no behaviour of its own: clicks
 * belong to whoever holds it, and stand-ins for empty values are theirs to choose.
 */
export function CardFace({ holder, number, expiry, type }: CardFaceTexts) {
  const { from, to } = brandGradient(type);
  return (
    <div
      className="relative flex h-48 w-full flex-col justify-between overflow-hidden rounded-3xl p-6 text-white shadow-2xl"
      style={{ backgroundImage: `linear-gradient(to bottom right, ${from}, ${to})` }}
    >
      <div className="pointer-events-none absolute -top-16 -right-16 h-48 w-48 rounded-full bg-white/10 blur-2xl" />
      <div className="pointer-events-none absolute -bottom-16 -left-16 h-48 w-48 rounded-full bg-black/10 blur-2xl" />

      <div className="relative flex items-center justify-between">
        <Wifi size={32} className="rotate-90 text-white/60" aria-hidden="true" />
        <span className="text-xl font-bold tracking-wider uppercase italic drop-shadow-md">{type}</span>
      </div>

      <p className="relative text-xl font-semibold tracking-[0.15em] whitespace-pre drop-shadow-md">
        {groupCardNumber(number)}
      </p>

      <div className="relative flex items-end justify-between gap-4">
        <div className="min-w-0">
          <p className="text-[10px] tracking-widest text-white/70">CARD HOLDER</p>
          <p className="max-w-40 truncate font-bold uppercase">{holder}</p>
        </div>
        <div className="text-right">
          <p className="text-[10px] tracking-widest text-white/70">EXPIRES</p>
          <p className="font-bold">{expiry}</p>
        </div>
      </div>
    </div>
  );
}
