import { fireEvent, render, screen, waitFor } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { createMemoryRouter, RouterProvider } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "../../core/testing/fakeHost";
import { AboutScreen } from "./AboutScreen";
import { AUTHOR } from "./author";
import { SecurityTipsScreen } from "./SecurityTipsScreen";

let host: FakeHost;
const user = userEvent.setup();

beforeEach(() => {
  host = installFakeHost();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
});

/** Shows `path` with the given history before it; the settings screen stands for everything else. */
function show(entries: string[]) {
  const router = createMemoryRouter(
    [
      { path: "/settings/about", element: <AboutScreen /> },
      { path: "/settings/security-tips", element: <SecurityTipsScreen /> },
      { path: "*", element: <section aria-label="Elsewhere" /> },
    ],
    { initialEntries: entries, initialIndex: entries.length - 1 },
  );
  render(<RouterProvider router={router} />);
  return router;
}

describe("the about screen", () => {
  it("shows the picture, and the initials disc once the picture fails to load", () => {
    show(["/settings/about"]);
    const picture = screen.getByRole("img", { name: AUTHOR.name });
    expect(picture).toHaveAttribute("src", AUTHOR.picture);
    expect(screen.queryByText("LT")).toBeNull();
    fireEvent.error(picture);
    expect(screen.getByRole("img", { name: AUTHOR.name })).toHaveTextContent("LT");
  });

  it.each([
    ["Portfolio Website", AUTHOR.website],
    ["Email Me", AUTHOR.email],
    ["GitHub", AUTHOR.codeProfile],
  ])("%s sends open_url with %s and nothing else", async (label, url) => {
    show(["/settings/about"]);
    await user.click(screen.getByRole("button", { name: label }));
    expect(host.calls).toEqual([{ cmd: "plugin:opener|open_url", args: { url } }]);
  });

  it("stays as it was, without a message, when the host refuses to open a link", async () => {
    host.failures.set("plugin:opener|open_url", "Command plugin:opener|open_url not allowed by ACL");
    show(["/settings/about"]);
    const before = document.body.innerHTML;
    await user.click(screen.getByRole("button", { name: "Email Me" }));
    await waitFor(() => expect(console.error).toHaveBeenCalled());
    expect(document.body.innerHTML).toBe(before);
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });
});

describe("the security guide", () => {
  it("shows the five tips in order", () => {
    show(["/settings/security-tips"]);
    expect(screen.getAllByRole("article").map((tip) => tip.getAttribute("aria-label"))).toEqual([
      "The Strength of Length",
      "Don't Reuse Passwords",
      "Enable 2FA Everywhere",
      "Public Wi-Fi Danger",
      "Spotting Phishing",
    ]);
  });

  it("keeps the examples of the first tip to their lengths", () => {
    show(["/settings/security-tips"]);
    const text = screen.getByRole("article", { name: "The Strength of Length" }).textContent ?? "";
    const [strong, weak] = [...text.matchAll(/'([^']*)'/g)].map((match) => match[1]);
    expect([strong?.length, weak?.length]).toEqual([25, 11]);
  });
});

describe("the close buttons", () => {
  it.each([
    ["/settings/about", "Close About Me"],
    ["/settings/security-tips", "Close Security Guide"],
  ])("on %s go one step back", async (path, label) => {
    const router = show(["/vault", "/settings", path]);
    await user.click(screen.getByRole("button", { name: label }));
    expect(router.state.location.pathname).toBe("/settings");
    expect(router.state.historyAction).toBe("POP");
  });

  it("go to the settings when there is no step to go back to", async () => {
    const router = show(["/settings/about"]);
    await user.click(screen.getByRole("button", { name: "Close About Me" }));
    expect(router.state.location.pathname).toBe("/settings");
  });
});
