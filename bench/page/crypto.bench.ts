// Runs the vault cryptography benchmark in Node and prints its table.
import { formatBenchTable, runCryptoBench } from "./cryptoBench";

console.log(formatBenchTable(await runCryptoBench(), `Node ${process.version}`));
