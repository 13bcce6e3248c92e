import { Pen, X } from "lucide-react";
import { useNavigate, useParams } from "react-router";
import { useStore } from "zustand";
import { AlertDialog } from "../../components/AlertDialog";
import { CardFace } from "../../components/CardFace";
import { copyOutcome, deleteConfirmation } from "../../components/itemDialogs";
import { ItemNotFound } from "../../components/ItemNotFound";
import { useAlertDialog } from "../../components/useAlertDialog";
import { useShortcuts } from "../../components/useShortcuts";
import { cardFaceTexts, DETAIL_PLACEHOLDERS } from "../../core/cards/cardFace";
import { fieldText } from "../../core/fieldText";
import { copySecret } from "../../core/secretClipboard";
import { vaultStore } from "../../core/vault/vaultStore";
import { CardDetails } from "./CardDetails";
import { HeaderBar } from "../../components/HeaderBar";
import { SectionHeading } from "../../components/SectionHeading";

/** One card, soft-deleted ones included, with copy buttons, the CVV on demand and delete. */
export function CardDetailScreen() {
  const navigate = useNavigate();
  const id = useParams().id ?? "";
  const card = useStore(vaultStore, (state) => state.items.find((item) => item.id === id));
  const { props: dialog, show } = useAlertDialog();
  useShortcuts({ Escape: () => void navigate("/wallet") });

  if (!card) {
    return (
      <ItemNotFound
        screen="View Card"
        text="Card not found."
        back={{ label: "Return to Wallet", to: "/wallet" }}
      />
    );
  }
  const notes = fieldText(card.notes);

  async function copy(text: string, label: string) {
    // Both of the card's copies are secrets, which the host takes off the clipboard again.
    show(copyOutcome(label, await copySecret(text)));
  }

  function askDelete() {
    show(
      deleteConfirmation("Delete Card", () => {
        vaultStore.getState().deleteItem(id);
        navigate("/wallet");
      }),
    );
  }

  return (
    <section aria-label="View Card" className="flex h-full flex-col">
      <HeaderBar
        start={
          <button
            type="button"
            aria-label="Back to Wallet"
            title="Back to Wallet (Esc)"
            className="flex h-9 w-9 items-center justify-center rounded-full bg-inputBg text-text transition-colors hover:bg-border"
            onClick={() => navigate("/wallet")}
          >
            <X size={18} aria-hidden="true" />
          </button>
        }
        end={
          <button
            type="button"
            className="flex items-center gap-2 text-primary transition-colors hover:text-primary-text-hover"
            onClick={() => navigate(`/edit-card/${id}`)}
          >
            <Pen size={16} aria-hidden="true" />
            Edit
          </button>
        }
      />
      <div className="thin-scrollbar min-h-0 flex-1 overflow-y-auto">
        <div className="mx-auto flex max-w-xl flex-col gap-8 p-8">
          {/* The card face shows the name; the heading gives the screen its title for screen readers. */}
          <h1 className="sr-only">{fieldText(card.name)}</h1>
          <div className="mx-auto w-full max-w-[400px]">
            <CardFace {...cardFaceTexts(card, DETAIL_PLACEHOLDERS)} />
          </div>
          <CardDetails card={card} onCopy={(text, label) => void copy(text, label)} />
          {notes && (
            <div>
              <SectionHeading>Notes</SectionHeading>
              <p className="min-h-25 rounded-2xl bg-card p-4 break-words whitespace-pre-wrap text-text">
                {notes}
              </p>
            </div>
          )}
          <button
            type="button"
            className="w-full rounded-2xl border border-transparent bg-card py-4 font-semibold text-danger transition-colors hover:border-danger hover:bg-danger/10"
            onClick={askDelete}
          >
            Delete Card
          </button>
        </div>
      </div>
      <AlertDialog {...dialog} />
    </section>
  );
}
