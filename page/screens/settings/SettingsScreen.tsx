import {
  ClipboardX,
  Clock,
  FileInput,
  FileOutput,
  Lock,
  MonitorSmartphone,
  ShieldCheck,
  Star,
  Trash2,
  User,
} from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router";
import { AlertDialog } from "../../components/AlertDialog";
import { useAlertDialog, type DialogContent } from "../../components/useAlertDialog";
import { reloadPage } from "../../core/pageReload";
import { wipeVault } from "../../core/vault/vaultAccount";
import { ChangePasswordDialog } from "./ChangePasswordDialog";
import { LockWithScreenSwitch } from "./LockWithScreenSwitch";
import { AUTO_LOCK, CLIPBOARD_CLEAR } from "./preferenceChoices";
import { PreferenceSelect } from "./PreferenceSelect";
import { SettingsRow } from "./SettingsRow";
import { SettingsSection } from "./SettingsSection";

const PASSWORD_CHANGED: DialogContent = {
  type: "success",
  title: "Password Changed",
  message: "Master password changed.",
};

const THANK_YOU: DialogContent = {
  type: "success",
  title: "Thank You!",
  message: "We appreciate your support.",
};

async function wipeAndRestart() {
  await wipeVault();
  // The fresh page starts locked and, finding the store empty, offers to create a vault.
  reloadPage();
}

const WIPE_CONFIRMATION: DialogContent = {
  type: "warning",
  title: "Wipe All Data?",
  message: "This will permanently delete your encrypted vault from this device. You will lose everything.",
  buttons: [
    { text: "Cancel", style: "cancel" },
    { text: "Wipe Data", style: "destructive", onPress: wipeAndRestart },
  ],
};

export function SettingsScreen() {
  const navigate = useNavigate();
  const dialog = useAlertDialog();
  const [changingPassword, setChangingPassword] = useState(false);

  return (
    <section aria-label="Settings" className="mx-auto max-w-2xl p-8">
      <h1 className="mb-8 text-3xl font-bold text-text">Settings</h1>

      <SettingsSection title="Security">
        <SettingsRow
          icon={Lock}
          colour="#22C55E"
          label="Master Password"
          onPress={() => setChangingPassword(true)}
        />
        <SettingsRow
          icon={Clock}
          colour="#F97316"
          label="Auto-Lock Vault"
          trailing={<PreferenceSelect {...AUTO_LOCK} />}
        />
        <SettingsRow
          icon={MonitorSmartphone}
          colour="#6366F1"
          label="Lock When Screen Locks"
          trailing={<LockWithScreenSwitch />}
        />
        <SettingsRow
          icon={ClipboardX}
          colour="#14B8A6"
          label="Clear Clipboard"
          trailing={<PreferenceSelect {...CLIPBOARD_CLEAR} />}
        />
      </SettingsSection>

      <SettingsSection title="Data">
        <SettingsRow
          icon={FileInput}
          colour="#6366F1"
          label="Import Passwords"
          onPress={() => navigate("/settings/import")}
        />
        <SettingsRow
          icon={FileOutput}
          colour="#14B8A6"
          label="Export Vault"
          onPress={() => navigate("/settings/export")}
        />
      </SettingsSection>

      <SettingsSection title="About">
        <SettingsRow
          icon={ShieldCheck}
          colour="#0EA5E9"
          label="Security Architecture"
          onPress={() => navigate("/settings/security-tips")}
        />
        <SettingsRow
          icon={User}
          colour="#D946EF"
          label="Developer Team"
          onPress={() => navigate("/settings/about")}
        />
        <SettingsRow
          icon={Star}
          colour="#EAB308"
          label="Leave a Review"
          onPress={() => dialog.show(THANK_YOU)}
        />
      </SettingsSection>

      <SettingsSection title="Danger Zone" danger>
        <SettingsRow
          icon={Trash2}
          colour="var(--danger)"
          label="Wipe All Data"
          trailing={<span className="text-sm font-bold text-danger-on-input">WIPE</span>}
          onPress={() => dialog.show(WIPE_CONFIRMATION)}
        />
      </SettingsSection>

      <p className="text-center font-mono text-xs text-subText">Lockwell v1.0.0 (Desktop)</p>

      <ChangePasswordDialog
        visible={changingPassword}
        onClose={() => setChangingPassword(false)}
        onChanged={() => dialog.show(PASSWORD_CHANGED)}
      />
      <AlertDialog {...dialog.props} />
    </section>
  );
}
