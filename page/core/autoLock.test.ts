import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ACTIVITY_EVENTS, autoLockDelay, watchInactivity } from "./autoLock";

const MINUTE = 60_000;

describe("autoLockDelay", () => {
  it.each<[string | null, number | null]>([
    ["1", MINUTE],
    ["5", 5 * MINUTE],
    ["15", 15 * MINUTE],
    ["never", null],
    [null, 5 * MINUTE],
    ["", 5 * MINUTE],
    // Values the settings screen never writes.
    ["30 minutes", 30 * MINUTE],
    ["0", 5 * MINUTE],
    ["-1", 5 * MINUTE],
    ["soon", 5 * MINUTE],
    ["Never", 5 * MINUTE],
    ["999999", 2 ** 31 - 1],
  ])("%j gives %j ms", (preference, delay) => {
    expect(autoLockDelay(preference)).toBe(delay);
  });
});

describe("watchInactivity", () => {
  let preference: string | null;
  let onLock: () => void;
  let stop: () => void;

  beforeEach(() => {
    vi.useFakeTimers();
    preference = "1";
    onLock = vi.fn();
    stop = watchInactivity(window, onLock, () => preference);
  });

  afterEach(() => {
    stop();
    vi.useRealTimers();
  });

  it("locks once after the delay without activity", () => {
    vi.advanceTimersByTime(MINUTE - 1);
    expect(onLock).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(onLock).toHaveBeenCalledTimes(1);

    // After locking it no longer listens.
    window.dispatchEvent(new Event("mousemove"));
    vi.advanceTimersByTime(10 * MINUTE);
    expect(onLock).toHaveBeenCalledTimes(1);
  });

  it.each(ACTIVITY_EVENTS)("restarts the full interval on %s", (name) => {
    vi.advanceTimersByTime(MINUTE - 1);
    window.dispatchEvent(new Event(name));
    vi.advanceTimersByTime(MINUTE - 1);
    expect(onLock).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(onLock).toHaveBeenCalledTimes(1);
  });

  it("ignores a region scrolling inside the page", () => {
    const region = document.createElement("div");
    document.body.append(region);
    vi.advanceTimersByTime(MINUTE - 1);
    region.dispatchEvent(new Event("scroll"));
    vi.advanceTimersByTime(1);
    expect(onLock).toHaveBeenCalledTimes(1);
    region.remove();
  });

  it("reads the preference at every arming", () => {
    preference = "never";
    window.dispatchEvent(new Event("keydown"));
    vi.advanceTimersByTime(60 * MINUTE);
    expect(onLock).not.toHaveBeenCalled();

    preference = "15";
    window.dispatchEvent(new Event("keydown"));
    vi.advanceTimersByTime(15 * MINUTE);
    expect(onLock).toHaveBeenCalledTimes(1);
  });

  it("leaves no timer or listener behind once stopped", () => {
    stop();
    window.dispatchEvent(new Event("mousedown"));
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(10 * MINUTE);
    expect(onLock).not.toHaveBeenCalled();
  });
});
