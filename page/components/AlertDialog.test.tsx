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
    ["destructive", "bg-danger-fill", "hover:bg-danger-hover"],
    ["primary", "bg-primary", "hover:bg-primary-hover"],
    [undefined, "bg-primary", "hover:bg-primary-hover"],
  ])("a %s button has its own look", (style, background, hover) => {
    show({ buttons: [{ text: "Go", style }] });
    expect(screen.getByRole("button", { name: "Go" })).toHaveClass(background, hover);
  });

  it("stays open on a click outside its card", async () => {
    const { onClose, user } = show();
    await user.click(screen.getByRole("alertdialog").parentElement!);
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole("alertdialog")).toBeInTheDocument();
  });

  const CANCEL = { text: "Cancel", style: "cancel" };
  const WIPE = { text: "Wipe Data", style: "destructive" };
  it.each([
    ["no buttons", [], "OK", true],
    ["a cancelling button first", [CANCEL, WIPE], "Cancel", true],
    ["a cancelling button last", [WIPE, CANCEL], "Cancel", true],
    ["one button", [WIPE], "Wipe Data", true],
    ["two buttons, none cancelling", [WIPE, { text: "Keep" }], "Wipe Data", false],
  ])("with %s, focuses the safe button at once, which Escape picks", async (_, buttons, focused, escapes) => {
    const pressed: string[] = [];
    const { onClose, user } = show({
      buttons: buttons.map((button) => ({ ...button, onPress: () => pressed.push(button.text) })),
    });
    expect(document.activeElement).toBe(screen.getByRole("button", { name: focused }));
    await user.keyboard("{Escape}");
    expect(onClose).toHaveBeenCalledTimes(escapes ? 1 : 0);
    expect(pressed).toEqual(escapes && buttons.length > 0 ? [focused] : []);
  });

  it("keeps Tab and Shift+Tab among its buttons", async () => {
    const { user } = show({ buttons: [CANCEL, WIPE] });
    const names = [];
    for (const key of ["{Tab}", "{Tab}", "{Shift>}{Tab}{/Shift}", "{Shift>}{Tab}{/Shift}"]) {
      await user.keyboard(key);
      names.push(document.activeElement?.textContent);
    }
    expect(names).toEqual(["Wipe Data", "Cancel", "Wipe Data", "Cancel"]);
  });

  it("lets no key reach the screen behind, and gives the focus back when it closes", async () => {
    const user = userEvent.setup();
    const shortcut = vi.fn();
    window.addEventListener("keydown", shortcut);
    const onClose = vi.fn();
    const dialog = (visible: boolean) => (
      <>
        <input aria-label="Behind" />
        <AlertDialog
          visible={visible}
          title="Missing Info"
          message="Please fill in a name."
          onClose={onClose}
        />
      </>
    );
    const view = render(dialog(false));
    const behind = screen.getByRole("textbox", { name: "Behind" });
    behind.focus();
    view.rerender(dialog(true));
    await user.keyboard("abc{Enter}");
    behind.focus();
    await user.keyboard("xyz");
    expect(behind).toHaveValue("");
    expect(shortcut).not.toHaveBeenCalled();
    expect(onClose).toHaveBeenCalledTimes(1);

    view.rerender(dialog(false));
    expect(document.activeElement).toBe(behind);
    window.removeEventListener("keydown", shortcut);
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
