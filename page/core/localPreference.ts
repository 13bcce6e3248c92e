/** A setting of this device kept in the page's local storage: read at each use, stored at once. */
export function localPreference(key: string) {
  return {
    read: (): string | null => localStorage.getItem(key),
    save: (value: string): void => localStorage.setItem(key, value),
  };
}
