export function SectionHeading({ children }: { children: string }) {
  return <h2 className="mb-2 ml-2 text-xs font-bold tracking-widest text-subText uppercase">{children}</h2>;
}
