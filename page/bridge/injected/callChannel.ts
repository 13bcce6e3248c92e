// How the page's calls reach the host. The host reads them with the same values: the C++ source
// generated from this script checks its own against these when it compiles.

/** The script message handler the page posts its calls to. */
export const messageHandlerName = "lockwell";
/** Calls of at least this many characters go as POSTs of parts rather than as script messages. */
export const largeCallChars = 64 * 1024;
/** The most characters of a call one part carries. */
export const callPartChars = 1024 * 1024;
/** Where, on the page's own origin, the parts are posted. */
export const callRequestPath = "/.lockwell/call";
