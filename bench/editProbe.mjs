// One edit of a login through the detail view and the editor of the real window, run in the page
// with WebDriver's executeAsyncScript(EDIT, note, action), then STOP_PROBE for what it saw.

// Runs in the page: one edit through the detail view and the editor. Leaves a timer
// running that records the longest gap between its ticks (a task that ran in between), and
// stamps the click on the action ("Update", or "Cancel" for the same path without a save) with
// Date.now().
export const EDIT = `const done = arguments[arguments.length - 1];
  const [note, action] = arguments;
  const until = (find) => new Promise((resolve) => {
    const check = () => { const found = find(); found ? resolve(found) : requestAnimationFrame(check); };
    check();
  });
  const button = (text) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === text);
  (async () => {
    // The first edit starts from the list; "Update" leads back to the detail view, where the
    // next one starts.
    const start = await until(() => button("Edit") ?? document.querySelector("ul[aria-label=Passwords] li button"));
    if (start !== button("Edit")) start.click();
    (await until(() => button("Edit"))).click();
    const notes = await until(() => document.querySelector("section[aria-label='Edit Password'] textarea"));
    const setValue = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set;
    setValue.call(notes, note);
    notes.dispatchEvent(new Event("input", { bubbles: true }));
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 100)));
    const probe = { longest: 0, last: performance.now(), running: true };
    window.__saveProbe = probe;
    const tick = () => {
      const now = performance.now();
      probe.longest = Math.max(probe.longest, now - probe.last);
      probe.last = now;
      if (probe.running) setTimeout(tick, 1);
    };
    setTimeout(tick, 1);
    setTimeout(() => {
      probe.clicked = Date.now();
      button(action).click();
    }, 20);
    done();
  })();`;

export const STOP_PROBE = `const probe = window.__saveProbe; probe.running = false;
  return { clicked: probe.clicked, longest: probe.longest };`;
