// The part of jsdom's API the page's own tests use (the injected script's, KeePass files'): the
// package ships no types.
declare module "jsdom" {
  export type DOMWindow = Window & typeof globalThis;

  export class VirtualConsole {
    on(method: "error", listener: (...args: unknown[]) => void): this;
  }

  export class JSDOM {
    constructor(
      html: string,
      options?: { runScripts?: "outside-only"; url?: string; virtualConsole?: VirtualConsole },
    );
    readonly window: DOMWindow;
  }
}
