import { useNavigate, useParams } from "react-router";
import { useStore } from "zustand";
import { vaultStore } from "../../core/vault/vaultStore";
import { PasswordEditor } from "./PasswordEditor";

/** "/edit-password/:id": changes the login in place, deleted ones too, then goes back. */
export function EditPasswordScreen() {
  const navigate = useNavigate();
  const { id } = useParams();
  const item = useStore(vaultStore, (state) => state.items.find((candidate) => candidate.id === id));

  if (!item) {
    return (
      <section aria-label="Edit Password" className="p-8 text-subText">
        Password not found.
      </section>
    );
  }
  return (
    <PasswordEditor
      key={item.id}
      mode="edit"
      item={item}
      onSave={(fields) => {
        vaultStore.getState().updateItem(item.id, fields);
        navigate(-1);
      }}
    />
  );
}
