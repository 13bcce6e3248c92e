// Builds the injected script from its modules. It is written as modules for the type checker and
// the tests, and bundled into one function expression that runs when the host injects it: every
// module-level binding becomes a local of that one closure, which nothing outside can reach, and
// the modules run in order at document start, so capturedGlobals.ts takes its globals before any
// page script can replace them. No import is left to resolve at run time.
import path from "node:path";
import { build, type Rolldown } from "vite";

// Stands for the run key in the bundle; the host puts the key there (and the tests a key of their
// own). It can only come from the define below.
const RUN_KEY_SLOT = "@@LOCKWELL_RUN_KEY@@";

/** The built script, cut where the run key goes: the whole script is before + key + after. */
export interface InjectedScript {
  beforeKey: string;
  afterKey: string;
}

export async function buildInjectedScript(): Promise<InjectedScript> {
  const output = await build({
    configFile: false,
    logLevel: "warn",
    define: { __LOCKWELL_RUN_KEY__: JSON.stringify(RUN_KEY_SLOT) },
    build: {
      write: false,
      minify: false,
      target: "es2022",
      rolldownOptions: {
        input: path.join(import.meta.dirname, "bridge.ts"),
        output: { format: "iife", strict: true, comments: false },
      },
    },
  });
  const results = Array.isArray(output) ? output : [output];
  const chunks = results.flatMap((result) => ("output" in result ? result.output : []));
  if (chunks.length !== 1 || chunks[0]!.type !== "chunk")
    throw new Error("the injected script must build into one self-contained chunk");
  const code = (chunks[0] as Rolldown.OutputChunk).code;
  const [beforeKey, afterKey, ...more] = code.split(RUN_KEY_SLOT);
  if (afterKey === undefined || more.length > 0)
    throw new Error("the built script must hold the run key in exactly one place");
  return { beforeKey: beforeKey!, afterKey };
}
