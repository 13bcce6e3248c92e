import { BrowserRouter } from "react-router";
import { AppRoutes } from "./AppRoutes";
import { Sidebar } from "./Sidebar";
import { TitleBar } from "./TitleBar";

/**
 * The unlocked frame: it fills the window exactly and never scrolls as a whole. It brings the
 * router, which reads the path the history kept through every lock.
 */
export function AppLayout() {
  return (
    <BrowserRouter>
      <div className="flex h-full overflow-hidden bg-background">
        <TitleBar />
        <Sidebar />
        <main className="min-w-0 flex-1 bg-background pt-8">
          <div className="thin-scrollbar h-full overflow-y-auto">
            <AppRoutes />
          </div>
        </main>
      </div>
    </BrowserRouter>
  );
}
