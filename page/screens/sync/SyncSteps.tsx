import { ShieldCheck, Smartphone, Wifi, type LucideIcon } from "lucide-react";

interface Step {
  Icon: LucideIcon;
  /** The icon's colour and its disc's, the same colour at 20 %. */
  colour: string;
  disc: string;
  title: string;
  text: string;
}

const STEPS: Step[] = [
  {
    Icon: Wifi,
    colour: "text-[#3B82F6]",
    disc: "bg-[#3B82F6]/20",
    title: "1. Same Network",
    text: "Ensure both your phone and computer are connected to the exact same Wi-Fi network.",
  },
  {
    Icon: Smartphone,
    colour: "text-[#A855F7]",
    disc: "bg-[#A855F7]/20",
    title: "2. Open Lockwell Mobile",
    text: 'Go to Settings > Sync Devices on your mobile app and tap "Scan QR Code".',
  },
  {
    Icon: ShieldCheck,
    colour: "text-success",
    disc: "bg-success/20",
    title: "3. Secure Transfer",
    text: "Your vault goes straight to your phone over your home network and never touches the cloud. Only a device you allow on this screen can sync.",
  },
];

/** How to connect the phone, in three steps. */
export function SyncSteps() {
  return (
    <ol className="flex flex-col gap-6">
      {STEPS.map(({ Icon, colour, disc, title, text }) => (
        <li key={title} className="flex gap-4">
          <div className={`flex h-12 w-12 shrink-0 items-center justify-center rounded-full ${disc}`}>
            <Icon size={24} className={colour} aria-hidden="true" />
          </div>
          <div>
            <h2 className="font-bold text-text">{title}</h2>
            <p className="mt-1 text-subText">{text}</p>
          </div>
        </li>
      ))}
    </ol>
  );
}
