import { useNavigate, useParams } from "react-router";
import { useStore } from "zustand";
import { cardChanges, cardFormOf } from "../../core/cards/cardForm";
import { vaultStore } from "../../core/vault/vaultStore";
import { CardEditor } from "./CardEditor";

/** Edits a card in place; the form is filled from the card once, when the screen opens. */
export function EditCardScreen() {
  const navigate = useNavigate();
  const id = useParams().id ?? "";
  const item = useStore(vaultStore, (state) => state.items.find((candidate) => candidate.id === id));

  if (!item) {
    return (
      <section aria-label="Edit Card" className="p-8 text-text">
        Card not found.
      </section>
    );
  }
  return (
    <CardEditor
      key={id}
      title="Edit Card"
      saveLabel="Update"
      initial={cardFormOf(item)}
      onSave={(form) => {
        vaultStore.getState().updateItem(id, cardChanges(form));
        navigate(-1);
      }}
    />
  );
}
