// Runs the vault cryptography benchmark in Node and prints its table.
import "../../tests/e2e/pageModules.js";

const { formatBenchTable, runCryptoBench } = await import("./cryptoBench");
console.log(formatBenchTable(await runCryptoBench(), `Node ${process.version}`));
