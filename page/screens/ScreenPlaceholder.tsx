/** Holds a route's place until its screen is built; shows nothing. */
export function ScreenPlaceholder({ name }: { name: string }) {
  return <section aria-label={name} className="h-full" />;
}
