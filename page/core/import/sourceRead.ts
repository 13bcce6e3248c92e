import type { SourceEntry } from "./sourceEntry";

/** What reading one source file gives: its format and entries, or a one-line reason it can't. */
export type SourceRead =
  { ok: true; format: string; entries: SourceEntry[] } | { ok: false; message: string };
