import { LazyMotion, type FeatureBundle } from "motion/react";
import type { ReactNode } from "react";

let features: FeatureBundle | undefined;
const loadFeatures = () =>
  import("./animationFeatures").then(({ domAnimation }) => (features = domAnimation));

/**
 * Animates the `m` components inside it with motion's animation features, fetched as a chunk of
 * their own: the locked screen paints and hydrates without them. Until they arrive an `m`
 * element shows its `initial` look and then animates as usual. Once fetched they are handed over
 * directly, so a field error or a dialog that mounts later animates from its first frame. Strict:
 * a full `motion` component inside would pull every feature back into this module's chunk.
 */
export function LazyAnimations({ children }: { children: ReactNode }) {
  return (
    <LazyMotion features={features ?? loadFeatures} strict>
      {children}
    </LazyMotion>
  );
}
