export interface ServicePreset {
  id: string;
  label: string;
  color: string;
}

/** The editor's fixed icon choices, in display order; a login's `icon` keeps the chosen id. */
export const servicePresets: readonly ServicePreset[] = [
  { id: "amazon", label: "Amazon", color: "#FF9900" },
  { id: "google", label: "Google", color: "#4285F4" },
  { id: "apple", label: "Apple", color: "#000000" },
  { id: "instagram", label: "Instagram", color: "#E1306C" },
  { id: "twitter", label: "X / Twitter", color: "#1DA1F2" },
  { id: "linkedin", label: "LinkedIn", color: "#0077B5" },
  { id: "bank", label: "Bank", color: "#34C759" },
  { id: "crypto", label: "Crypto", color: "#F7931A" },
  { id: "mail", label: "Email", color: "#5856D6" },
  { id: "other", label: "Other", color: "#8E8E93" },
];
