import { Copy, Eye, EyeOff } from "lucide-react";
import { useState, type ReactNode } from "react";
import { fieldText } from "../../core/fieldText";
import type { VaultItem } from "../../core/vault/vaultItem";
import { SectionHeading } from "../../components/SectionHeading";
import { IconButton } from "../../components/IconButton";

// A fixed mask, so that it tells nothing of the CVV's length.
const CVV_MASK = "•••";

function DetailRow({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex items-center gap-4 px-4 py-3">
      <span className="w-16 shrink-0 text-sm font-medium text-text">{label}</span>
      {children}
    </div>
  );
}

/** Number, expiry and CVV with their copy buttons; the CVV starts masked each time. */
export function CardDetails({
  card,
  onCopy,
}: {
  card: VaultItem;
  onCopy: (text: string, label: string) => void;
}) {
  const [cvvShown, setCvvShown] = useState(false);
  const number = fieldText(card.cardNumber);
  const cvv = fieldText(card.cvv);
  const CvvIcon = cvvShown ? EyeOff : Eye;

  return (
    <div>
      <SectionHeading>Card Details</SectionHeading>
      <div className="divide-y divide-border rounded-2xl bg-card">
        <DetailRow label="Number">
          <span className="min-w-0 flex-1 truncate font-mono tracking-widest text-subText">{number}</span>
          <IconButton
            className="p-2"
            label="Copy Card Number"
            disabled={number === ""}
            onClick={() => onCopy(number, "Card Number")}
          >
            <Copy size={18} className="text-primary" aria-hidden="true" />
          </IconButton>
        </DetailRow>
        <DetailRow label="Expiry">
          <span className="min-w-0 flex-1 text-text">{fieldText(card.expiry)}</span>
        </DetailRow>
        <DetailRow label="CVV">
          <span className="min-w-0 flex-1 font-mono text-text">{cvvShown ? cvv : CVV_MASK}</span>
          <IconButton
            className="p-2"
            label={cvvShown ? "Hide CVV" : "Show CVV"}
            onClick={() => setCvvShown(!cvvShown)}
          >
            <CvvIcon size={18} className="text-subText" aria-hidden="true" />
          </IconButton>
          <IconButton
            className="p-2"
            label="Copy CVV"
            disabled={cvv === ""}
            onClick={() => onCopy(cvv, "CVV")}
          >
            <Copy size={18} className="text-primary" aria-hidden="true" />
          </IconButton>
        </DetailRow>
      </div>
    </div>
  );
}
