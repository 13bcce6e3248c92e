// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import type { VaultItem } from "./vaultItem";
import { createVaultWriter } from "./vaultWriter";

const KEY = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

const vault = (...ids: string[]): VaultItem[] =>
  ids.map((id) => ({ id, created_at: 1, updated_at: 1, type: "password" }));

/** A persist function whose writes finish only when the test says so. */
function recordingPersist() {
  const written: string[] = [];
  const finishers: (() => void)[] = [];
  let running = 0;
  let overlapped = false;
  const persist = vi.fn((items: readonly VaultItem[]) => {
    written.push(items.map((item) => item.id).join(","));
    overlapped ||= running > 0;
    running += 1;
    return new Promise<void>((resolve) =>
      finishers.push(() => {
        running -= 1;
        resolve();
      }),
    );
  });
  // Lets the writer's loop see that the write finished.
  const finishNext = async () => {
    finishers.shift()!();
    await new Promise((resolve) => setTimeout(resolve));
  };
  return { persist, written, finishNext, overlapped: () => overlapped };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe("createVaultWriter", () => {
  it("starts a write at once and writes the changes in order, one at a time", async () => {
    const { persist, written, finishNext, overlapped } = recordingPersist();
    const writer = createVaultWriter(persist);

    writer.write(vault("a"), KEY);
    expect(written).toEqual(["a"]);
    writer.write(vault("b", "a"), KEY);
    expect(written).toEqual(["a"]);
    await finishNext();
    expect(written).toEqual(["a", "b,a"]);
    await finishNext();
    writer.write(vault("c", "b", "a"), KEY);
    expect(written).toEqual(["a", "b,a", "c,b,a"]);
    expect(overlapped()).toBe(false);
  });

  it("coalesces changes made during a write into the newest vault", async () => {
    const { persist, written, finishNext } = recordingPersist();
    const writer = createVaultWriter(persist);

    writer.write(vault("a"), KEY);
    writer.write(vault("b", "a"), KEY);
    writer.write(vault("c", "b", "a"), KEY);
    writer.write(vault("d", "c", "b", "a"), KEY);
    await finishNext();
    await finishNext();

    expect(written).toEqual(["a", "d,c,b,a"]);
    expect(persist).toHaveBeenLastCalledWith(vault("d", "c", "b", "a"), KEY);
  });

  it("writes nothing without a key", () => {
    const { persist } = recordingPersist();
    createVaultWriter(persist).write(vault("a"), null);
    expect(persist).not.toHaveBeenCalled();
  });

  it("drops the queued write on cancel and lets the running one finish", async () => {
    const { persist, written, finishNext } = recordingPersist();
    const writer = createVaultWriter(persist);

    writer.write(vault("a"), KEY);
    writer.write(vault("b", "a"), KEY);
    writer.cancel();
    await finishNext();
    expect(written).toEqual(["a"]);

    writer.write(vault("c"), KEY);
    expect(written).toEqual(["a", "c"]);
  });

  it("is idle only once the running write and the queued one have finished", async () => {
    const { persist, finishNext } = recordingPersist();
    const writer = createVaultWriter(persist);
    await writer.idle();

    const settled = vi.fn();
    writer.write(vault("a"), KEY);
    writer.write(vault("b", "a"), KEY);
    void writer.idle().then(settled);
    await finishNext();
    expect(settled).not.toHaveBeenCalled();
    await finishNext();
    expect(settled).toHaveBeenCalled();
  });

  it("after cancel waits only for the write already running", async () => {
    const { persist, written, finishNext } = recordingPersist();
    const writer = createVaultWriter(persist);
    writer.write(vault("a"), KEY);
    writer.write(vault("b", "a"), KEY);
    writer.cancel();

    const settled = vi.fn();
    void writer.idle().then(settled);
    await new Promise((resolve) => setTimeout(resolve));
    expect(settled).not.toHaveBeenCalled();
    await finishNext();
    expect(settled).toHaveBeenCalled();
    expect(written).toEqual(["a"]);
  });

  it("wipes at once when idle, and otherwise only after the running and the queued write", async () => {
    const { persist, written, finishNext } = recordingPersist();
    const wipe = vi.fn();
    const writer = createVaultWriter(persist, wipe);
    writer.forget();
    expect(wipe).toHaveBeenCalledTimes(1);

    writer.write(vault("a"), KEY);
    writer.write(vault("b", "a"), KEY);
    writer.forget();
    await finishNext();
    expect(written).toEqual(["a", "b,a"]);
    expect(wipe).toHaveBeenCalledTimes(1);
    await finishNext();
    expect(wipe).toHaveBeenCalledTimes(2);
  });

  it("keeps writing after a write that failed unexpectedly", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const persist = vi.fn().mockRejectedValueOnce(new Error("bug")).mockResolvedValue(undefined);
    const writer = createVaultWriter(persist);

    writer.write(vault("a"), KEY);
    writer.write(vault("b"), KEY);
    await vi.waitFor(() => expect(persist).toHaveBeenCalledTimes(2));
    expect(persist).toHaveBeenLastCalledWith(vault("b"), KEY);
    expect(error).toHaveBeenCalledWith("Failed to write vault to disk:", expect.any(Error));
  });
});
