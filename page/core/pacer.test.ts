// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import { pacer } from "./pacer";

afterEach(() => vi.restoreAllMocks());

/** Whether `pause()` let a task that was already waiting run before it returned. */
async function gaveWay(pause: () => Promise<void>): Promise<boolean> {
  let ran = false;
  const { port1, port2 } = new MessageChannel();
  port1.onmessage = () => {
    ran = true;
    port1.close();
  };
  port2.postMessage(null);
  await pause();
  port1.close();
  return ran;
}

describe("pacer", () => {
  it.each([
    { elapsed: 0, yields: false },
    { elapsed: 7.9, yields: false },
    { elapsed: 8, yields: true },
    { elapsed: 30, yields: true },
  ])("after $elapsed ms of work, gives way: $yields", async ({ elapsed, yields }) => {
    let now = 1000;
    vi.spyOn(performance, "now").mockImplementation(() => now);
    const pause = pacer(8);
    now += elapsed;
    expect(await gaveWay(pause)).toBe(yields);
  });

  it("counts the budget afresh after giving way", async () => {
    let now = 1000;
    vi.spyOn(performance, "now").mockImplementation(() => now);
    const pause = pacer(8);
    now += 10;
    expect(await gaveWay(pause)).toBe(true);
    now += 5;
    expect(await gaveWay(pause)).toBe(false);
    now += 5;
    expect(await gaveWay(pause)).toBe(true);
  });
});
