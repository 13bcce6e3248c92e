// Runs the vault cryptography benchmark in Node and prints its table.
import { registerHooks } from "node:module";

// The page's sources import each other without extensions, as the bundler resolves them; Node
// needs the ".ts" spelled out.
registerHooks({
  resolve(specifier, context, nextResolve) {
    try {
      return nextResolve(specifier, context);
    } catch (error) {
      if (!specifier.startsWith(".") || /\.[cm]?[jt]s$/.test(specifier)) throw error;
      return nextResolve(`${specifier}.ts`, context);
    }
  },
});

const { formatBenchTable, runCryptoBench } = await import("./cryptoBench");
console.log(formatBenchTable(await runCryptoBench(), `Node ${process.version}`));
