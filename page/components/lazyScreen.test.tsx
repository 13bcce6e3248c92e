import { act, render, screen } from "@testing-library/preact";
import { Suspense, type ComponentType } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";

// Each test gets fresh module state: which chunks wait for the prefetch, and whether it started.
let lazyScreen: typeof import("./lazyScreen").lazyScreen;
let prefetchScreens: typeof import("./lazyScreen").prefetchScreens;

beforeEach(async () => {
  vi.resetModules();
  ({ lazyScreen, prefetchScreens } = await import("./lazyScreen"));
});

/** A chunk whose loading the test sees and ends. */
function chunk(name: string) {
  let arrive!: () => void;
  const Screen = () => <section aria-label={name} />;
  const load = vi.fn(() => new Promise<ComponentType>((resolve) => (arrive = () => resolve(Screen))));
  return { load, arrive: () => act(async () => arrive()) };
}

describe("lazyScreen", () => {
  it("fetches nothing until the prefetch, then every chunk, also those declared by a fetched one", async () => {
    const outer = chunk("Outer");
    const inner = chunk("Inner");
    lazyScreen(outer.load);
    expect(outer.load).not.toHaveBeenCalled();

    prefetchScreens();
    expect(outer.load).toHaveBeenCalledOnce();
    lazyScreen(inner.load);
    expect(inner.load).toHaveBeenCalledOnce();
  });

  it("resolves the prefetch only once the chunks declared by fetched ones have arrived too", async () => {
    const outer = chunk("Outer");
    const inner = chunk("Inner");
    lazyScreen(() => outer.load().then((screen) => (lazyScreen(inner.load), screen)));
    const done = vi.fn();
    void prefetchScreens().then(done);

    await outer.arrive();
    expect(inner.load).toHaveBeenCalledOnce();
    await new Promise((settled) => setTimeout(settled));
    expect(done).not.toHaveBeenCalled();
    await inner.arrive();
    await vi.waitFor(() => expect(done).toHaveBeenCalledOnce());
  });

  it("renders a fetched screen at once, without passing through the fallback", async () => {
    const vault = chunk("Vault");
    const Vault = lazyScreen(vault.load);
    prefetchScreens();
    await vault.arrive();
    render(
      <Suspense fallback={<p>waiting</p>}>
        <Vault />
      </Suspense>,
    );
    expect(screen.getByRole("region", { name: "Vault" })).toBeInTheDocument();
    expect(screen.queryByText("waiting")).toBeNull();
    expect(vault.load).toHaveBeenCalledOnce();
  });

  it("shows the fallback for a screen still on its way, then the screen, fetching it once", async () => {
    const wallet = chunk("Wallet");
    const Wallet = lazyScreen(wallet.load);
    render(
      <Suspense fallback={<p>waiting</p>}>
        <Wallet />
      </Suspense>,
    );
    expect(screen.getByText("waiting")).toBeInTheDocument();
    prefetchScreens();
    await wallet.arrive();
    expect(await screen.findByRole("region", { name: "Wallet" })).toBeInTheDocument();
    expect(wallet.load).toHaveBeenCalledOnce();
  });
});
