import { Globe, Gpu, Mail } from "lucide-react";
import { AUTHOR } from "./author";
import { AuthorPortrait } from "./AuthorPortrait";
import { SubScreen } from "./SubScreen";
import { LinkRow } from "./LinkRow";
import { SettingsSection } from "./SettingsSection";

export function AboutScreen() {
  return (
    <SubScreen label="About" title="About Me" closeLabel="Close About Me" headerSpacing="mb-6">
      <div className="mb-8 flex flex-col items-center text-center">
        <AuthorPortrait picture={AUTHOR.picture} initials={AUTHOR.initials} name={AUTHOR.name} />
        <h2 className="mt-4 text-2xl font-bold text-text">{AUTHOR.name}</h2>
        <p className="mt-1 text-primary">{AUTHOR.jobTitle}</p>
      </div>

      <div className="mb-8 flex flex-col gap-4 rounded-2xl border border-border bg-card p-6 text-center leading-relaxed text-text">
        <p>
          We built <strong className="text-primary">Lockwell</strong> because we wanted a safe place for our
          own digital life, and found that the people around us needed one too.
        </p>
        <p>We believe managing passwords should be beautiful, fast and private, not a headache.</p>
      </div>

      <SettingsSection title="Connect With Me">
        <LinkRow icon={Globe} colour="#3B82F6" label="Portfolio Website" url={AUTHOR.website} />
        <LinkRow icon={Mail} colour="#A855F7" label="Email Me" url={AUTHOR.email} />
        <LinkRow icon={Gpu} colour="#1E293B" label="GitHub" url={AUTHOR.codeProfile} />
      </SettingsSection>

      <p className="text-center text-sm text-subText/60">Made with ❤️ around the world</p>
    </SubScreen>
  );
}
