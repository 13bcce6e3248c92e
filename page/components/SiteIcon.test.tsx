import { fireEvent, render, screen } from "@testing-library/preact";
import { describe, expect, it } from "vitest";
import { faviconAddress } from "../core/logins/faviconAddress";
import { SiteIcon } from "./SiteIcon";

describe("SiteIcon", () => {
  it.each([
    { what: "no URL", name: "Netflix", url: "", color: "", letter: "N", fill: "#007AFF" },
    { what: "a scheme alone", name: "Google", url: "https://", color: "", letter: "G", fill: "#AF52DE" },
    { what: "its own colour", name: "bank", url: "", color: "#123456", letter: "B", fill: "#123456" },
    { what: "an emoji name", name: "😀 fun", url: "", color: "#000000", letter: "😀", fill: "#000000" },
  ])("shows a letter avatar for $what", ({ name, url, color, letter, fill }) => {
    render(<SiteIcon name={name} url={url} color={color} size="medium" />);
    expect(screen.queryByRole("img")).toBeNull();
    expect(screen.getByText(letter)).toHaveStyle({ backgroundColor: fill });
  });

  it("takes the theme's card colour for a tile stored with it", () => {
    render(<SiteIcon name="x" url="" color="var(--card)" size="medium" />);
    expect(screen.getByText("X").style.backgroundColor).toBe("var(--card)");
  });

  it("shows nothing on the fill for an empty name", () => {
    const { container } = render(<SiteIcon name="" url="" color="" size="large" />);
    expect(container.firstElementChild).toBeEmptyDOMElement();
    expect(container.firstElementChild).toHaveClass("h-16", "w-16");
  });

  it("shows the letter while the favicon loads, and the favicon alone once it has", () => {
    render(<SiteIcon name="site" url="site.example" color="#123456" size="medium" />);
    const image = screen.getByRole("img", { name: "site", hidden: true });
    expect(image).toHaveAttribute("src", faviconAddress("site.example"));
    expect(image).toHaveClass("hidden");
    expect(screen.getByText("S")).toHaveStyle({ backgroundColor: "#123456" });
    fireEvent.load(image);
    expect(image).not.toHaveClass("hidden");
    expect(screen.queryByText("S")).toBeNull();
    expect(image.parentElement!.style.backgroundColor).toBe("");
  });

  it("falls back to the letter when the favicon fails, and keeps it when the URL changes", () => {
    const { rerender } = render(<SiteIcon name="site" url="site.example" color="" size="medium" />);
    const image = screen.getByRole("img", { name: "site", hidden: true });
    expect(screen.getByText("S")).toBeInTheDocument();
    fireEvent.error(image);
    expect(screen.queryByRole("img")).toBeNull();
    rerender(<SiteIcon name="site" url="other.example" color="" size="medium" />);
    expect(screen.queryByRole("img")).toBeNull();
    expect(screen.getByText("S")).toBeInTheDocument();
  });
});
