// A build setting (CMake's LOCKWELL_FAVICON_SERVICE), put in by the page build: an origin such as
// "https://example.org", without a trailing slash.
declare const __LOCKWELL_FAVICON_SERVICE__: string;

/** The favicon lookup service; it answers "/s2/favicons?domain=…&sz=…" with an image. */
export const FAVICON_SERVICE: string = __LOCKWELL_FAVICON_SERVICE__;
