import { render, screen } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { Lock } from "lucide-react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { InputField, type InputFieldProps } from "./InputField";

/** The field as a screen uses it: the screen holds the text. */
function Controlled(props: Partial<InputFieldProps> & { onText?: (text: string) => void }) {
  const [value, setValue] = useState("");
  return (
    <InputField
      icon={<Lock size={18} />}
      placeholder="Master Password"
      {...props}
      value={value}
      onChange={(text) => {
        setValue(text);
        props.onText?.(text);
      }}
    />
  );
}

const row = (input: HTMLElement) => input.parentElement!;

describe("InputField", () => {
  it("reports the whole new text after every edit", async () => {
    const onText = vi.fn();
    render(<Controlled type="email" placeholder="Email Address" onText={onText} />);
    await userEvent.type(screen.getByPlaceholderText("Email Address"), "a@b");

    expect(onText.mock.calls.map(([text]) => text)).toEqual(["a", "a@", "a@b"]);
    expect(screen.getByPlaceholderText("Email Address")).toHaveAttribute("type", "email");
    expect(screen.queryByRole("button")).not.toBeInTheDocument();
  });

  it("starts a password hidden, and stays revealed while typing on", async () => {
    const user = userEvent.setup();
    render(<Controlled type="password" />);
    const input = screen.getByPlaceholderText("Master Password");
    expect(input).toHaveAttribute("type", "password");

    await user.type(input, "secret");
    await user.click(screen.getByRole("button", { name: "Show password" }));
    expect(input).toHaveAttribute("type", "text");
    await user.type(input, "-more");
    expect(input).toHaveAttribute("type", "text");
    expect(input).toHaveValue("secret-more");

    await user.click(screen.getByRole("button", { name: "Hide password" }));
    expect(input).toHaveAttribute("type", "password");
  });

  it("never submits the form around it when revealing", async () => {
    const onSubmit = vi.fn((event: { preventDefault(): void }) => event.preventDefault());
    render(
      <form onSubmit={onSubmit}>
        <Controlled type="password" />
      </form>,
    );
    await userEvent.click(screen.getByRole("button", { name: "Show password" }));
    expect(onSubmit).not.toHaveBeenCalled();
  });

  it("shows an error line and keeps the danger border while focused", async () => {
    render(<Controlled type="password" error="Minimum 8 characters required" />);
    const input = screen.getByPlaceholderText("Master Password");
    await userEvent.click(input);

    expect(input).toHaveFocus();
    expect(input).toHaveAccessibleDescription("Minimum 8 characters required");
    expect(screen.getByText("Minimum 8 characters required")).toHaveClass("text-danger");
    expect(row(input)).toHaveClass("border-danger");
    expect(row(input).className).not.toMatch(/focus-within:border-primary|border-transparent/);
  });

  it.each([undefined, ""])("has no error line and a primary focus border when the error is %j", (error) => {
    const { container } = render(<Controlled error={error} />);
    const input = screen.getByPlaceholderText("Master Password");
    expect(container.querySelectorAll("p")).toHaveLength(0);
    expect(input).not.toHaveAttribute("aria-invalid");
    expect(row(input)).toHaveClass("border-transparent", "focus-within:border-primary");
  });
});
