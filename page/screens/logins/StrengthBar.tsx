const LEVEL_COLOURS = ["bg-danger", "bg-danger", "bg-warning", "bg-success", "bg-success"];
const SEGMENT_OPACITY = ["opacity-40", "opacity-60", "opacity-80", "opacity-100"];

/** The editor's four-step hint: segment 1 lights for any password, the others at scores 2, 3 and 4. */
export function StrengthBar({ score, empty }: { score: number; empty: boolean }) {
  const lit = empty ? 0 : Math.max(1, score);
  return (
    <div
      role="meter"
      aria-label="Password strength"
      aria-valuemin={0}
      aria-valuemax={4}
      aria-valuenow={score}
      className="flex h-1 gap-1"
    >
      {SEGMENT_OPACITY.map((opacity, index) => (
        <span
          key={opacity}
          data-lit={index < lit}
          className={`h-full flex-1 rounded-full ${opacity} ${index < lit ? LEVEL_COLOURS[score] : "bg-transparent"}`}
        />
      ))}
    </div>
  );
}
