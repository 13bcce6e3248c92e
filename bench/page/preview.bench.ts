// Runs the import preview benchmark in Node and prints its table. The page's modules reach the host
// through `window.__lockwell`, which the fake host provides; the build names the favicon service,
// which a preview never calls.
Object.assign(globalThis, {
  window: globalThis,
  __LOCKWELL_FAVICON_SERVICE__: "http://127.0.0.1:9",
});
const { installFakeHost } = await import("../../page/core/testing/fakeHost");
const { runPreviewBench } = await import("./previewBench");
installFakeHost();

console.log(await runPreviewBench(`Node ${process.version}`));

export {};
