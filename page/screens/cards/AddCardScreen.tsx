import { useNavigate } from "react-router";
import { EMPTY_CARD_FORM, newCard } from "../../core/cards/cardForm";
import { vaultStore } from "../../core/vault/vaultStore";
import { CardEditor } from "./CardEditor";

export function AddCardScreen() {
  const navigate = useNavigate();
  return (
    <CardEditor
      title="Add Card"
      saveLabel="Save"
      initial={EMPTY_CARD_FORM}
      onSave={(form) => {
        vaultStore.getState().addItem(newCard(form));
        navigate("/wallet");
      }}
    />
  );
}
