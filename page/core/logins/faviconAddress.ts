import { FAVICON_SERVICE } from "../security/serviceAddresses";

const SCHEME = /^https?:\/\//i;
const WWW = /^www\./i;

/**
 * The favicon lookup address for a login's URL, or null when no host can be taken from it. The
 * host is everything before the first "/" once one "http(s)://" and then one "www." are cut from
 * the start; it goes into the query as it stands.
 */
export function faviconAddress(url: unknown): string | null {
  if (typeof url !== "string") return null;
  const rest = url.replace(SCHEME, "").replace(WWW, "");
  const host = rest.split("/", 1)[0];
  return host ? `${FAVICON_SERVICE}/s2/favicons?domain=${host}&sz=128` : null;
}
