// Build settings (CMake's LOCKWELL_FAVICON_SERVICE and LOCKWELL_BREACH_SERVICE), put in by the page
// build; each is an origin such as "https://example.org", without a trailing slash.
declare const __LOCKWELL_FAVICON_SERVICE__: string;
declare const __LOCKWELL_BREACH_SERVICE__: string;

/** The favicon lookup service; it answers "/s2/favicons?domain=…&sz=…" with an image. */
export const FAVICON_SERVICE: string = __LOCKWELL_FAVICON_SERVICE__;

/** The breach range service; it answers "/range/{five hex characters}". */
export const BREACH_SERVICE: string = __LOCKWELL_BREACH_SERVICE__;
