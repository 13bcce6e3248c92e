/**
 * Stands in for Node's crypto and @xmldom/xmldom in the browser build. kdbxweb falls back to them
 * only where the engine has no WebCrypto or DOMParser of its own; the web view has both.
 */
export default {};
