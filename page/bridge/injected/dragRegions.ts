// Drag regions: a press on an element marked `data-drag-region` moves the window, a double press
// toggles maximise. Only the pressed element itself counts, not its ancestors, so buttons inside a
// title bar keep their own behaviour.
import { then } from "./capturedGlobals";

export function listenForDragRegions(invoke: (cmd: string) => Promise<unknown>): void {
  document.addEventListener(
    "mousedown",
    (e) => {
      const target = e.target;
      if (!(target instanceof Element)) return;
      const region = target.getAttribute("data-drag-region");
      if (region === null || region === "false" || e.button !== 0) return;
      if (e.detail !== 1 && e.detail !== 2) return;
      e.preventDefault();
      e.stopImmediatePropagation();
      const cmd = e.detail === 2 ? "plugin:window|internal_toggle_maximize" : "plugin:window|start_dragging";
      then(invoke(cmd), undefined, () => {});
    },
    true,
  );
}
