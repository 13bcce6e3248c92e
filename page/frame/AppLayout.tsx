import { BrowserRouter } from "react-router";
import { AppRoutes } from "./AppRoutes";
import { ContentArea } from "./ContentArea";
import { Sidebar } from "./Sidebar";
import { TitleBar } from "./TitleBar";

/**
 * The unlocked frame: it fills the window exactly and never scrolls as a whole. It brings the
 * router, which reads the path the history kept through every lock.
 */
export function AppLayout({ onLock }: { onLock: () => void }) {
  return (
    <BrowserRouter>
      <div className="flex h-full overflow-hidden bg-background">
        <TitleBar />
        <Sidebar onLock={onLock} />
        <main className="min-w-0 flex-1 bg-background pt-8">
          <ContentArea>
            <AppRoutes />
          </ContentArea>
        </main>
      </div>
    </BrowserRouter>
  );
}
