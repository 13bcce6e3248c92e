import { motion } from "motion/react";

const RADIUS = 88;
const STROKE = 16;
const SIZE = 192;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

export interface HealthRingProps {
  /** Whole percent; null shows "--" and an empty ring. */
  health: number | null;
  colour: string;
}

/** The health score as an arc that starts at the top, runs clockwise and grows in over a second. */
export function HealthRing({ health, colour }: HealthRingProps) {
  const length = ((health ?? 0) / 100) * CIRCUMFERENCE;

  return (
    <div className="relative" style={{ width: SIZE, height: SIZE }}>
      <svg
        width={SIZE}
        height={SIZE}
        viewBox={`0 0 ${SIZE} ${SIZE}`}
        className="-rotate-90"
        aria-hidden="true"
      >
        <circle
          cx={SIZE / 2}
          cy={SIZE / 2}
          r={RADIUS}
          fill="none"
          strokeWidth={STROKE}
          style={{ stroke: "var(--inputBg)" }}
        />
        {/* Not drawn at all when empty: a zero-length dash would still show its round cap. */}
        {length > 0 && (
          <motion.circle
            data-testid="health-arc"
            cx={SIZE / 2}
            cy={SIZE / 2}
            r={RADIUS}
            fill="none"
            strokeWidth={STROKE}
            strokeLinecap="round"
            strokeDasharray={CIRCUMFERENCE}
            style={{ stroke: colour }}
            initial={{ strokeDashoffset: CIRCUMFERENCE }}
            animate={{ strokeDashoffset: CIRCUMFERENCE - length }}
            transition={{ duration: 1, ease: "easeOut" }}
          />
        )}
      </svg>
      <div className="absolute inset-0 flex flex-col items-center justify-center">
        <span className="text-4xl font-bold text-text">{health === null ? "--" : `${health}%`}</span>
        <span className="mt-1 text-xs font-bold tracking-wider text-subText uppercase">Health</span>
      </div>
    </div>
  );
}
