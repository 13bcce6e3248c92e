import { render, screen, waitFor } from "@testing-library/preact";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { AlertDialog, type AlertDialogProps } from "./AlertDialog";

function show(props: Partial<AlertDialogProps> = {}) {
  const onClose = vi.fn();
  const view = render(
    <AlertDialog
      visible
      title="Vault Synced!"
      message="All items are up to date."
      onClose={onClose}
      {...props}
    />,
  );
  return { onClose, view, user: userEvent.setup() };
}

describe("AlertDialog", () => {
  it("shows the title and message, and with no buttons a single OK that closes it", async () => {
    const { onClose, user } = show();
    expect(screen.getByRole("alertdialog", { name: "Vault Synced!" })).toHaveAccessibleDescription(
      "All items are up to date.",
    );
    expect(screen.getAllByRole("button")).toHaveLength(1);

    await user.click(screen.getByRole("button", { name: "OK" }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("shows the given buttons in order and no OK; a cancel button without action only closes", async () => {
    const wipe = vi.fn();
    const { onClose, user } = show({
      buttons: [
        { text: "Cancel", style: "cancel" },
        { text: "Wipe Data", style: "destructive", onPress: wipe },
      ],
    });
    expect(screen.getAllByRole("button").map((button) => button.textContent)).toEqual([
      "Cancel",
      "Wipe Data",
    ]);

    await user.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(wipe).not.toHaveBeenCalled();
  });

  it("starts the action and closes at once, without waiting for the action to finish", async () => {
    const order: string[] = [];
    const onPress = vi.fn(() => {
      order.push("press");
      return new Promise(() => {});
    });
    const { onClose, user } = show({ buttons: [{ text: "Wipe Data", style: "destructive", onPress }] });
    onClose.mockImplementation(() => order.push("close"));

    await user.click(screen.getByRole("button", { name: "Wipe Data" }));
    expect(order).toEqual(["press", "close"]);
  });

  it.each([
    ["info", "lucide-info", "text-primary"],
    ["success", "lucide-circle-check", "text-success"],
    ["warning", "lucide-triangle-alert", "text-warning"],
    ["error", "lucide-circle-alert", "text-danger"],
    ["critical", "lucide-info", "text-primary"],
    ["constructor", "lucide-info", "text-primary"],
  ])("type %j shows its icon and colour", (type, icon, colour) => {
    show({ type });
    const svg = screen.getByRole("alertdialog").querySelector("svg")!;
    expect(svg).toHaveClass(icon, colour);
    expect(svg.parentElement!.className).toContain(colour.replace("text-", "bg-") + "/10");
  });

  it.each([
    ["cancel", "bg-inputBg", "hover:bg-border"],
    ["destructive", "bg-danger", "hover:bg-danger-hover"],
    ["primary", "bg-primary", "hover:bg-primary-hover"],
    [undefined, "bg-primary", "hover:bg-primary-hover"],
  ])("a %s button has its own look", (style, background, hover) => {
    show({ buttons: [{ text: "Go", style }] });
    expect(screen.getByRole("button", { name: "Go" })).toHaveClass(background, hover);
  });

  it("stays open on a click outside its card and on Escape, and leaves the focus alone", async () => {
    const { onClose, user } = show();
    const overlay = screen.getByRole("alertdialog").parentElement!;
    await user.click(overlay);
    await user.keyboard("{Escape}");

    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole("alertdialog")).toBeInTheDocument();
    expect(document.activeElement).toBe(document.body);
  });

  it("covers the whole window from the body, outside the caller's layout", () => {
    const { view } = show();
    expect(view.container).toBeEmptyDOMElement();
    expect(screen.getByRole("alertdialog").parentElement).toHaveClass("fixed", "inset-0", "bg-black/60");
  });

  it("shows nothing while not visible, and leaves when hidden", async () => {
    const { view, onClose } = show({ visible: false });
    expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument();

    view.rerender(<AlertDialog visible title="Shown" message="Now" onClose={onClose} />);
    expect(screen.getByRole("alertdialog", { name: "Shown" })).toBeInTheDocument();
    view.rerender(<AlertDialog visible={false} title="Shown" message="Now" onClose={onClose} />);
    await waitFor(() => expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument());
  });
});
