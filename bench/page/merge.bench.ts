// Runs the vault merge benchmark in Node and prints its table.
import { formatMergeTable, runMergeBench } from "./mergeBench";

console.log(formatMergeTable(runMergeBench(), `Node ${process.version}`));
