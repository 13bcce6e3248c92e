import { afterEach, describe, expect, it } from "vitest";
import { invoke, listen, unlisten, type HostEvent } from "./bridge";
import { installFakeHost } from "./testing/fakeHost";

afterEach(() => {
  delete window.__lockwell;
});

describe("bridge", () => {
  it("rejects every call with a clear error when the host didn't inject the bridge", async () => {
    await expect(invoke("plugin:store|load")).rejects.toThrow("The host bridge is not available");
    await expect(listen("vault-sync-received", () => {})).rejects.toThrow("The host bridge is not available");
  });

  it("sends an empty argument object for a command without arguments", async () => {
    const host = installFakeHost();
    await invoke("plugin:store|load");
    expect(host.calls).toEqual([{ cmd: "plugin:store|load", args: {} }]);
  });

  it("passes the host's error value through unchanged", async () => {
    installFakeHost();
    await expect(invoke("plugin:window|set_title")).rejects.toBe("Command plugin:window|set_title not found");
  });

  it("delivers events to a listener until it is removed", async () => {
    const host = installFakeHost();
    const received: HostEvent<{ items: number }>[] = [];
    const id = await listen<{ items: number }>("vault-sync-received", (event) => received.push(event));

    host.emit("vault-sync-received", { items: 2 });
    host.emit("other-event", { items: 9 });
    await unlisten("vault-sync-received", id);
    host.emit("vault-sync-received", { items: 3 });

    expect(received).toEqual([{ event: "vault-sync-received", id, payload: { items: 2 } }]);
  });
});
