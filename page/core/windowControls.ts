import { invoke } from "./bridge";

// The page's own window is the one labelled "main"; its title bar replaces the system's.

function operate(operation: string) {
  invoke(`plugin:window|${operation}`, { label: "main" }).catch((error: unknown) => {
    console.error(`Window operation ${operation} failed:`, error);
  });
}

export const minimizeWindow = () => operate("minimize");
export const toggleMaximizeWindow = () => operate("toggle_maximize");
export const closeWindow = () => operate("close");
