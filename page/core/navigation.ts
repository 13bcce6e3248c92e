/**
 * Whether a navigation entry for `entryPath` is the current one: the same path, or one below it,
 * compared without regard to case as routes are.
 */
export function isActivePath(currentPath: string, entryPath: string): boolean {
  const current = currentPath.toLowerCase();
  const entry = entryPath.toLowerCase();
  return current === entry || current.startsWith(`${entry}/`);
}
