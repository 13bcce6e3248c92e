import { useNavigate } from "react-router";
import { vaultStore } from "../../core/vault/vaultStore";
import { PasswordEditor } from "./PasswordEditor";

/** "/add-password": a new login goes to the front of the vault, then the list shows it. */
export function AddPasswordScreen() {
  const navigate = useNavigate();
  return (
    <PasswordEditor
      mode="add"
      onSave={(fields) => {
        vaultStore.getState().addItem({ type: "password", ...fields });
        navigate("/vault");
      }}
    />
  );
}
