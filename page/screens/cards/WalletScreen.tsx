import { CreditCard, Plus } from "lucide-react";
import { AnimatePresence, motion } from "motion/react";
import { useNavigate } from "react-router";
import { useStore } from "zustand";
import { CardFace } from "../../components/CardFace";
import { cardFaceTexts, WALLET_PLACEHOLDERS } from "../../core/cards/cardFace";
import { walletCards } from "../../core/cards/walletCards";
import { vaultStore } from "../../core/vault/vaultStore";
import { useShortcuts } from "../../components/useShortcuts";

const SPRING = { type: "spring", stiffness: 260, damping: 22 } as const;

function EmptyWallet() {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 text-center opacity-80">
      <CreditCard size={64} className="text-subText" aria-hidden="true" />
      <p className="text-lg font-medium text-text">No cards yet.</p>
      <p className="text-sm text-subText">Add your first credit card to securely store it.</p>
    </div>
  );
}

/** The payment cards of the vault, drawn as card faces; recomputed whenever the vault changes. */
export function WalletScreen() {
  const navigate = useNavigate();
  const cards = walletCards(useStore(vaultStore, (state) => state.items));
  useShortcuts({ "Ctrl+N": () => void navigate("/add-card") });

  return (
    <section aria-label="Digital Wallet" className="flex h-full flex-col">
      <header className="flex shrink-0 items-center justify-between px-8 pt-8 pb-6">
        <h1 className="text-3xl font-bold text-text">Digital Wallet</h1>
        <button
          type="button"
          aria-label="Add Card"
          title="Add Card (Ctrl+N)"
          className="flex h-10 w-10 items-center justify-center rounded-full bg-primary text-on-filled shadow-lg transition-colors hover:bg-primary-hover"
          onClick={() => navigate("/add-card")}
        >
          <Plus size={22} aria-hidden="true" />
        </button>
      </header>
      <div className="thin-scrollbar min-h-0 flex-1 overflow-y-auto px-8 pb-8">
        {cards.length === 0 ? (
          <EmptyWallet />
        ) : (
          <ul className="grid grid-cols-[repeat(auto-fill,minmax(360px,1fr))] gap-6 p-1">
            <AnimatePresence>
              {cards.map((card) => (
                <motion.li
                  key={card.id}
                  layout
                  initial={{ opacity: 0, scale: 0.9 }}
                  animate={{ opacity: 1, scale: 1 }}
                  exit={{ opacity: 0, scale: 0.9 }}
                  transition={SPRING}
                  whileHover={{ y: -4 }}
                >
                  <button
                    type="button"
                    className="block w-full cursor-pointer rounded-3xl text-left"
                    onClick={() => navigate(`/view-card/${card.id}`)}
                  >
                    <CardFace {...cardFaceTexts(card, WALLET_PLACEHOLDERS)} />
                  </button>
                </motion.li>
              ))}
            </AnimatePresence>
          </ul>
        )}
      </div>
    </section>
  );
}
