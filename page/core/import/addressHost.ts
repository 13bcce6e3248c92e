/** The host an address names, lower-cased and without "www."; the address itself when it has none. */
export function addressHost(url: string): string {
  const address = url.trim().toLowerCase();
  if (address === "") return "";
  // Sources often leave the scheme out; a bare "example.com" still names a host.
  const parsed = URL.parse(/^[a-z][a-z0-9+.-]*:/.test(address) ? address : `https://${address}`);
  return (parsed?.hostname || address).replace(/^www\./, "");
}
