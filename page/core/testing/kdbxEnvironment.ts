import { JSDOM } from "jsdom";

/**
 * For tests that read or write KeePass databases, which run under Node: kdbxweb checks buffers with
 * `instanceof ArrayBuffer`, which fails between jsdom's globals and Node's WebCrypto. jsdom's XML
 * parser and serializer stand in for the web view's, and the global object for its window.
 */
export function installKdbxEnvironment(): void {
  const { window } = new JSDOM("");
  Object.assign(globalThis, {
    window: globalThis,
    DOMParser: window.DOMParser,
    XMLSerializer: window.XMLSerializer,
  });
}
