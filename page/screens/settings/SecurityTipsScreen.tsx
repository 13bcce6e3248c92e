import { motion } from "motion/react";
import { SubScreen } from "./SubScreen";
import { SECURITY_TIPS } from "./securityTips";
import { tintedTile } from "./tint";

export function SecurityTipsScreen() {
  return (
    <SubScreen label="Security Tips" title="Security Guide" closeLabel="Close Security Guide">
      <p className="mb-8 text-lg leading-relaxed text-subText">
        Protecting your digital life goes beyond just storing passwords. Here are essential habits to keep you
        safe online.
      </p>

      <div className="flex flex-col gap-4">
        {SECURITY_TIPS.map(({ icon: Icon, colour, title, text }, index) => (
          <motion.article
            key={title}
            aria-label={title}
            className="rounded-2xl border border-border bg-card p-5"
            initial={{ opacity: 0, y: 16 }}
            animate={{ opacity: 1, y: 0 }}
            transition={{ duration: 0.4, delay: index * 0.1 }}
          >
            <div className="mb-3 flex items-center gap-4">
              <span
                className="flex h-12 w-12 shrink-0 items-center justify-center rounded-xl"
                style={tintedTile(colour)}
              >
                <Icon size={24} aria-hidden="true" />
              </span>
              <h2 className="text-lg font-bold text-text">{title}</h2>
            </div>
            <p className="leading-relaxed text-subText">{text}</p>
          </motion.article>
        ))}
      </div>

      <p className="mt-10 text-center text-xs font-bold tracking-[0.2em] text-subText/50 uppercase">
        Stay Safe. Stay Secure.
      </p>
    </SubScreen>
  );
}
