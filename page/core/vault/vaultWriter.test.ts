// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { VaultItem } from "./vaultItem";
import { createVaultWriter, RETRY_DELAY_MS } from "./vaultWriter";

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
    return new Promise<string | null>((resolve) =>
      finishers.push(() => {
        running -= 1;
        resolve(null);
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
    const persist = vi.fn().mockRejectedValueOnce(new Error("bug")).mockResolvedValue(null);
    const writer = createVaultWriter(persist);

    writer.write(vault("a"), KEY);
    writer.write(vault("b"), KEY);
    await vi.waitFor(() => expect(persist).toHaveBeenCalledTimes(2));
    expect(persist).toHaveBeenLastCalledWith(vault("b"), KEY);
    expect(error).toHaveBeenCalledWith("Failed to write vault to disk:", expect.any(Error));
  });

  describe("rekey", () => {
    const NEW_KEY = "60303ae22b998861bce3b28f33eec1be758a213c86c93c076dbe9f558c11c752";

    /** A re-key that ends, with `outcome`, only when the test says so. */
    function heldRekey(outcome: () => string | null) {
      let finish = () => {};
      const store = vi.fn(async () => {
        await new Promise<void>((resolve) => (finish = resolve));
        return outcome();
      });
      return { store, finish: () => finish() };
    }

    it.each([
      ["stores the vault", () => NEW_KEY, NEW_KEY],
      ["fails", () => null, KEY],
      [
        "throws",
        () => {
          throw new Error("bug");
        },
        KEY,
      ],
    ])(
      "runs after the running write, holds changes back, and when it %s writes them with the file's key",
      async (_, outcome, fileKey) => {
        vi.spyOn(console, "error").mockImplementation(() => {});
        const { persist, written, finishNext } = recordingPersist();
        const writer = createVaultWriter(persist);
        const { store, finish } = heldRekey(outcome);

        writer.write(vault("a"), KEY);
        const rekeyed = writer.rekey(store);
        expect(store).not.toHaveBeenCalled();
        await finishNext();
        expect(store).toHaveBeenCalled();

        writer.write(vault("b", "a"), KEY);
        const settled = vi.fn();
        void writer.idle().then(settled);
        await new Promise((resolve) => setTimeout(resolve));
        expect(written).toEqual(["a"]);
        finish();
        await expect(rekeyed).resolves.toBe(fileKey === NEW_KEY ? NEW_KEY : null);
        await vi.waitFor(() => expect(written).toEqual(["a", "b,a"]));
        expect(persist).toHaveBeenLastCalledWith(vault("b", "a"), fileKey);
        expect(settled).not.toHaveBeenCalled();
        await finishNext();
        expect(settled).toHaveBeenCalled();
      },
    );

    it("gives a failed write waiting to be tried again the new key", async () => {
      vi.useFakeTimers();
      try {
        const persist = vi.fn<(items: readonly VaultItem[], key: string) => Promise<string | null>>(
          async () => null,
        );
        persist.mockResolvedValueOnce("disk full");
        const writer = createVaultWriter(persist);
        writer.write(vault("a"), KEY);
        await vi.advanceTimersByTimeAsync(0);
        await expect(writer.rekey(async () => NEW_KEY)).resolves.toBe(NEW_KEY);
        await vi.advanceTimersByTimeAsync(RETRY_DELAY_MS);
        expect(persist).toHaveBeenLastCalledWith(vault("a"), NEW_KEY);
      } finally {
        vi.useRealTimers();
      }
    });
  });

  describe("when a write fails", () => {
    const FULL = "No space left on device (os error 28)";

    /** A persist function that fails with each of `failures` in turn, then succeeds. */
    function failingPersist(...failures: string[]) {
      return vi.fn<(items: readonly VaultItem[], key: string) => Promise<string | null>>(
        async () => failures.shift() ?? null,
      );
    }
    const settle = () => vi.advanceTimersByTimeAsync(0);

    beforeEach(() => {
      vi.useFakeTimers();
    });
    afterEach(() => {
      vi.useRealTimers();
    });

    it("reports why, and tries the same vault again every few seconds until it is on disk", async () => {
      const persist = failingPersist(FULL, FULL);
      const writer = createVaultWriter(persist);
      writer.write(vault("a"), KEY);
      await settle();
      expect(writer.unsaved.getState().failure).toBe(FULL);

      await vi.advanceTimersByTimeAsync(RETRY_DELAY_MS - 1);
      expect(persist).toHaveBeenCalledTimes(1);
      await vi.advanceTimersByTimeAsync(1);
      expect(persist).toHaveBeenCalledTimes(2);
      expect(writer.unsaved.getState().failure).toBe(FULL);

      await vi.advanceTimersByTimeAsync(RETRY_DELAY_MS);
      expect(persist).toHaveBeenCalledTimes(3);
      expect(persist).toHaveBeenLastCalledWith(vault("a"), KEY);
      expect(writer.unsaved.getState().failure).toBeNull();
      await vi.advanceTimersByTimeAsync(10 * RETRY_DELAY_MS);
      expect(persist).toHaveBeenCalledTimes(3);
    });

    it("writes a new change at once, in place of the one that failed", async () => {
      const persist = failingPersist(FULL);
      const writer = createVaultWriter(persist);
      writer.write(vault("a"), KEY);
      await settle();
      writer.write(vault("b", "a"), KEY);
      await settle();
      expect(persist).toHaveBeenLastCalledWith(vault("b", "a"), KEY);
      expect(writer.unsaved.getState().failure).toBeNull();
      await vi.advanceTimersByTimeAsync(RETRY_DELAY_MS);
      expect(persist).toHaveBeenCalledTimes(2);
    });

    it("keeps trying with the old key after a lock, and wipes only once the vault is on disk", async () => {
      const persist = failingPersist(FULL);
      const wipe = vi.fn();
      const writer = createVaultWriter(persist, wipe);
      writer.write(vault("a"), KEY);
      await settle();
      writer.forget();
      writer.write(vault(), null);
      expect(wipe).not.toHaveBeenCalled();

      await vi.advanceTimersByTimeAsync(RETRY_DELAY_MS);
      expect(persist).toHaveBeenLastCalledWith(vault("a"), KEY);
      expect(wipe).toHaveBeenCalledTimes(1);
    });

    it("is idle while a failed write waits to be tried again, so that an unlock can read the store", async () => {
      const writer = createVaultWriter(failingPersist(FULL));
      writer.write(vault("a"), KEY);
      const settled = vi.fn();
      void writer.idle().then(settled);
      await settle();
      expect(settled).toHaveBeenCalled();
    });

    it("drops the failed write on cancel, and never retries one that fails after it", async () => {
      const persist = failingPersist(FULL, FULL);
      const wipe = vi.fn();
      const writer = createVaultWriter(persist, wipe);
      writer.write(vault("a"), KEY);
      await settle();
      writer.forget();
      writer.cancel();
      expect(writer.unsaved.getState().failure).toBeNull();
      expect(wipe).toHaveBeenCalledTimes(1);

      let finish: (failure: string) => void = () => {};
      persist.mockImplementationOnce(() => new Promise((resolve) => (finish = resolve)));
      writer.write(vault("b"), KEY);
      writer.cancel();
      finish(FULL);
      await vi.advanceTimersByTimeAsync(10 * RETRY_DELAY_MS);
      expect(persist).toHaveBeenCalledTimes(2);
      expect(writer.unsaved.getState().failure).toBeNull();
    });
  });
});
