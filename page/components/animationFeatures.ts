// Its own module, so that the dynamic import in LazyAnimations makes a chunk of motion's
// animation features alone.
export { domAnimation } from "motion/react";
