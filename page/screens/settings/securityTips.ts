import { Key, Mail, ShieldCheck, Shuffle, Wifi, type LucideIcon } from "lucide-react";

export interface SecurityTip {
  icon: LucideIcon;
  colour: string;
  title: string;
  text: string;
}

const STRONG_EXAMPLE = "BlueCoffeeMountainWindows";
const WEAK_EXAMPLE = "Ch0c0late!1";
const PHISHING_SENDER = "support@amaz0n-secure.com";

export const SECURITY_TIPS: SecurityTip[] = [
  {
    icon: Key,
    colour: "#F97316",
    title: "The Strength of Length",
    text: `Complexity is good, but length is better. A password like '${STRONG_EXAMPLE}' is harder to crack than '${WEAK_EXAMPLE}'. Aim for phrases over 12 characters.`,
  },
  {
    icon: Shuffle,
    colour: "#22C55E",
    title: "Don't Reuse Passwords",
    text: "If one site gets hacked, hackers will try that email and password combination everywhere. Use a unique password for every single account. That's why you have Lockwell!",
  },
  {
    icon: ShieldCheck,
    colour: "#3B82F6",
    title: "Enable 2FA Everywhere",
    text: "Two-Factor Authentication (2FA) is your best defense. Even if someone steals your password, they can't get in without the second code. Use an authenticator app instead of SMS whenever possible.",
  },
  {
    icon: Wifi,
    colour: "#A855F7",
    title: "Public Wi-Fi Danger",
    text: "Avoid logging into banking or sensitive sites on public Coffee Shop Wi-Fi. If you must, use a VPN or switch to your mobile data connection.",
  },
  {
    icon: Mail,
    colour: "var(--danger)",
    title: "Spotting Phishing",
    text: `Banks will never email you asking for your password. Check the sender's email address carefully. If it looks fishy (e.g., ${PHISHING_SENDER}), delete it.`,
  },
];
