import { ShieldAlert } from "lucide-react";
import { useNavigate } from "react-router";

export function CardNotFound() {
  const navigate = useNavigate();
  return (
    <section aria-label="View Card" className="flex h-full flex-col items-center justify-center gap-4">
      <ShieldAlert size={64} className="text-subText opacity-50" aria-hidden="true" />
      <p className="text-lg text-text">Card not found.</p>
      <button
        type="button"
        className="text-primary transition-colors hover:text-primary-text-hover"
        onClick={() => navigate("/wallet")}
      >
        Return to Wallet
      </button>
    </section>
  );
}
