import { Copy, Eye, EyeOff, Pen, X } from "lucide-react";
import { useState } from "react";
import { useNavigate, useParams } from "react-router";
import { useStore } from "zustand";
import { AlertDialog } from "../../components/AlertDialog";
import { SiteIcon } from "../../components/SiteIcon";
import { HeaderBar } from "../../components/HeaderBar";
import { copyOutcome, deleteConfirmation } from "../../components/itemDialogs";
import { ItemNotFound } from "../../components/ItemNotFound";
import { SectionHeading } from "../../components/SectionHeading";
import { useAlertDialog } from "../../components/useAlertDialog";
import { useShortcuts } from "../../components/useShortcuts";
import { copyText } from "../../core/clipboard";
import { hasTextSelection } from "../../core/keyboardShortcut";
import { copySecret } from "../../core/secretClipboard";
import { fieldText } from "../../core/fieldText";
import type { VaultItem } from "../../core/vault/vaultItem";
import { vaultStore } from "../../core/vault/vaultStore";
import { BreachPanel } from "./BreachPanel";
import { FormPanel, FormRow } from "../../components/FormRow";
import { useBreachCount } from "./useBreachCount";
import { IconButton } from "../../components/IconButton";

// The same length for every password, so the mask tells nothing about it.
const MASK = "•".repeat(16);

/** "/view-password/:id": one login with its breach status; deleted logins are found too. */
export function PasswordDetailScreen() {
  const { id } = useParams();
  const item = useStore(vaultStore, (state) => state.items.find((candidate) => candidate.id === id));
  if (!item) {
    return (
      <ItemNotFound
        screen="View Password"
        text="Password not found."
        back={{ label: "Return to Vault", to: "/vault" }}
      />
    );
  }
  return <PasswordDetail key={item.id} item={item} />;
}

function PasswordDetail({ item }: { item: VaultItem }) {
  const navigate = useNavigate();
  const { id } = item;
  const [shown, setShown] = useState(false);
  const dialog = useAlertDialog();
  const name = fieldText(item.name);
  const email = fieldText(item.email);
  const password = fieldText(item.password);
  const url = fieldText(item.url);
  const notes = fieldText(item.notes);
  const breach = useBreachCount(password);
  // A key gives way to a selection, which it then copies as usual.
  const copyKey = (text: string, copyIt: () => void) => () => {
    if (text === "" || hasTextSelection()) return false;
    copyIt();
  };
  const copyPassword = () => void copy("Password", copySecret(password));
  const copyUsername = () => void copy("Username", copyText(email));
  useShortcuts({
    Escape: () => void navigate("/vault"),
    "Ctrl+C": copyKey(password, copyPassword),
    "Ctrl+B": copyKey(email, copyUsername),
  });

  // The password goes through the host, which takes it off the clipboard again; the username stays.
  async function copy(label: string, copying: Promise<boolean>) {
    dialog.show(copyOutcome(label, await copying));
  }

  function confirmDelete() {
    dialog.show(
      deleteConfirmation("Delete Password", () => {
        vaultStore.getState().deleteItem(id);
        navigate("/vault");
      }),
    );
  }

  return (
    <section aria-label="View Password" className="flex h-full flex-col">
      <HeaderBar
        start={
          <button
            type="button"
            aria-label="Back to Vault"
            title="Back to Vault (Esc)"
            className="flex h-9 w-9 items-center justify-center rounded-full bg-inputBg text-text transition-colors hover:bg-border"
            onClick={() => navigate("/vault")}
          >
            <X size={20} aria-hidden="true" />
          </button>
        }
        end={
          <button
            type="button"
            className="flex items-center gap-2 font-semibold text-primary transition-colors hover:text-primary-text-hover"
            onClick={() => navigate(`/edit-password/${id}`)}
          >
            <Pen size={16} aria-hidden="true" />
            Edit
          </button>
        }
      />

      <div className="thin-scrollbar min-h-0 flex-1 overflow-y-auto">
        <div className="mx-auto flex max-w-2xl flex-col gap-6 p-6">
          <div className="flex flex-col items-center gap-3 text-center">
            <SiteIcon name={name} url={url} color={fieldText(item.color)} size="large" />
            <h1 className="max-w-full text-2xl font-bold break-words text-text">{name}</h1>
            <p className="text-subText">{email}</p>
          </div>

          <div>
            <SectionHeading>Credentials</SectionHeading>
            <FormPanel>
              <FormRow label="Username">
                <div className="flex items-center gap-2">
                  <span className="min-w-0 flex-1 truncate text-sm text-subText">{email || "No email"}</span>
                  <IconButton
                    className="flex h-8 w-8 items-center justify-center text-primary"
                    label="Copy username"
                    title="Copy username (Ctrl+B)"
                    disabled={email === ""}
                    onClick={copyUsername}
                  >
                    <Copy size={18} aria-hidden="true" />
                  </IconButton>
                </div>
              </FormRow>
              <FormRow label="Password">
                <div className="flex items-center gap-2">
                  <span
                    data-testid="password-value"
                    className="min-w-0 flex-1 truncate font-mono text-sm text-text"
                  >
                    {shown ? password : MASK}
                  </span>
                  <IconButton
                    label={shown ? "Hide password" : "Show password"}
                    onClick={() => setShown(!shown)}
                  >
                    {shown ? <EyeOff size={18} aria-hidden="true" /> : <Eye size={18} aria-hidden="true" />}
                  </IconButton>
                  <IconButton
                    className="flex h-8 w-8 items-center justify-center text-primary"
                    label="Copy password"
                    title="Copy password (Ctrl+C)"
                    disabled={password === ""}
                    onClick={copyPassword}
                  >
                    <Copy size={18} aria-hidden="true" />
                  </IconButton>
                </div>
              </FormRow>
            </FormPanel>
          </div>

          <BreachPanel lookup={breach} />

          <div>
            <SectionHeading>Details</SectionHeading>
            <FormPanel>
              <FormRow label="Website">
                <span className="block truncate text-sm text-subText">{url || "None"}</span>
              </FormRow>
              <FormRow label="Notes">
                <p className="min-h-[76px] text-sm break-words whitespace-pre-wrap text-subText">
                  {notes || "No notes added."}
                </p>
              </FormRow>
            </FormPanel>
          </div>

          <button
            type="button"
            className="w-full rounded-2xl border border-transparent bg-card py-4 font-bold text-danger transition-colors hover:border-danger hover:bg-danger/10"
            onClick={confirmDelete}
          >
            Delete Password
          </button>
        </div>
      </div>
      <AlertDialog {...dialog.props} />
    </section>
  );
}
