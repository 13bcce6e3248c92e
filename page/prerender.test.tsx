import { screen, waitFor } from "@testing-library/preact";
import { hydrateRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { appElement } from "./appElement";
import { installFakeHost, type FakeHost } from "./core/testing/fakeHost";
import { prerenderLockedScreen } from "./prerender";

let host: FakeHost;
let root: Root | undefined;

beforeEach(() => {
  host = installFakeHost();
});

afterEach(() => {
  root?.unmount();
  document.body.replaceChildren();
  vi.restoreAllMocks();
});

describe("the prerendered locked screen", () => {
  it("is Unlock mode with empty fields, marked busy, with no inline style or script", () => {
    document.body.innerHTML = prerenderLockedScreen();
    expect(screen.getByRole("tab", { name: "Unlock Vault" })).toHaveAttribute("aria-selected", "true");
    expect(screen.getByPlaceholderText("Email Address")).toHaveValue("");
    expect(screen.getByPlaceholderText("Master Password")).toHaveValue("");
    expect(screen.queryByPlaceholderText("Full Name")).toBeNull();
    expect(screen.getByRole("region", { name: "Account" })).toHaveAttribute("aria-busy", "true");
    expect(document.querySelector("[style], script")).toBeNull();
  });

  it.each([
    ["a returning user", "ana@example.org", "Unlock Vault", "ana@example.org"],
    ["a first start", null, "Create Vault", ""],
  ])("is taken over node for node for %s", async (_, email, mode, shownEmail) => {
    if (email) host.entries.set("user_email", email);
    const container = document.createElement("div");
    container.innerHTML = prerenderLockedScreen();
    document.body.append(container);
    const painted = ["header", "h1", "[role=tablist]", "input[type=password]"].map((css) =>
      container.querySelector(css),
    );
    const consoleError = vi.spyOn(console, "error");

    root = hydrateRoot(container, appElement);
    await waitFor(() => expect(container.querySelector("[aria-busy]")).toBeNull());

    expect(consoleError).not.toHaveBeenCalled();
    expect(screen.getByRole("tab", { name: mode })).toHaveAttribute("aria-selected", "true");
    expect(screen.getByPlaceholderText("Email Address")).toHaveValue(shownEmail);
    // Hydration keeps the painted nodes; a renderer that found them wrong would have built new ones.
    for (const node of painted) expect(node?.isConnected).toBe(true);
  });
});
