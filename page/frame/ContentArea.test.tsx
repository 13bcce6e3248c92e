import { act, render, screen } from "@testing-library/preact";
import { createMemoryRouter, Outlet, RouterProvider } from "react-router";
import { describe, expect, it } from "vitest";
import { ContentArea } from "./ContentArea";

// One area around every screen, as the frame has it.
const routes = [
  {
    element: (
      <ContentArea>
        <Outlet />
      </ContentArea>
    ),
    children: ["/settings/security-tips", "/generator"].map((path) => ({ path, element: <p>{path}</p> })),
  },
];

describe("ContentArea", () => {
  it("opens every screen at its top, whatever the last one was scrolled to", async () => {
    const router = createMemoryRouter(routes, { initialEntries: ["/settings/security-tips"] });
    const { container } = render(<RouterProvider router={router} />);
    const area = container.querySelector<HTMLDivElement>(".overflow-y-auto")!;
    area.scrollTop = 900;

    await act(() => router.navigate("/generator"));
    expect(screen.getByText("/generator")).toBeInTheDocument();
    expect(container.querySelector(".overflow-y-auto")).toBe(area);
    expect(area.scrollTop).toBe(0);

    area.scrollTop = 300;
    await act(() => router.navigate("/generator?again"));
    expect(area.scrollTop).toBe(300);
  });
});
