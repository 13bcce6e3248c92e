import { afterNextFrame } from "./core/afterNextFrame";
import "./index.css";

// The entry document already shows the locked screen, and the engine paints it as soon as the style
// sheet is in. The code that takes it over comes after that first frame: fetched, compiled and run
// before it, as an entry module's code would be, it held the paint back in about half of all starts.
afterNextFrame(() => void import("./takeover"));
