import { Plus, Search, ShieldCheck, X } from "lucide-react";
import { useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { useStore } from "zustand";
import { searchLogins } from "../../core/logins/loginSearch";
import { vaultStore } from "../../core/vault/vaultStore";
import { useShortcuts } from "../../components/useShortcuts";
import { LoginList } from "./LoginList";

/** The home screen: every login, narrowed by a search on name and e-mail. */
export function VaultScreen() {
  const navigate = useNavigate();
  const items = useStore(vaultStore, (state) => state.items);
  const [search, setSearch] = useState("");
  const logins = useMemo(() => searchLogins(items, search), [items, search]);
  const searchField = useRef<HTMLInputElement>(null);
  useShortcuts({
    "Ctrl+F": () => {
      searchField.current?.focus();
      searchField.current?.select();
    },
    "Ctrl+N": () => void navigate("/add-password"),
  });

  function clearSearch() {
    setSearch("");
    searchField.current?.focus();
  }

  return (
    <section aria-label="Vault" className="flex h-full flex-col">
      <div className="shrink-0 px-8 pt-8 pb-6">
        <header className="flex items-center justify-between">
          <h1 className="text-3xl font-bold text-text">Passwords</h1>
          <button
            type="button"
            aria-label="Add Password"
            title="Add Password (Ctrl+N)"
            className="flex h-12 w-12 items-center justify-center rounded-full bg-primary text-on-filled shadow-lg transition-colors hover:bg-primary-hover"
            onClick={() => navigate("/add-password")}
          >
            <Plus size={24} aria-hidden="true" />
          </button>
        </header>
        <label className="mt-6 flex h-12 items-center gap-3 rounded-xl border border-transparent bg-inputBg px-4 transition-colors focus-within:border-primary">
          <Search size={20} className="shrink-0 text-subText" aria-hidden="true" />
          <input
            type="text"
            ref={searchField}
            aria-label="Search passwords"
            title="Search (Ctrl+F)"
            placeholder="Search passwords..."
            className="min-w-0 flex-1 bg-transparent text-text outline-none"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            onKeyDown={(event) => {
              if (event.key !== "Escape" || search === "") return;
              // Taken here, so that the key clears the search and nothing else.
              event.preventDefault();
              setSearch("");
            }}
          />
          {search !== "" && (
            <button
              type="button"
              aria-label="Clear search"
              title="Clear search (Esc)"
              className="flex shrink-0 text-subText transition-colors hover:text-text"
              onClick={clearSearch}
            >
              <X size={18} aria-hidden="true" />
            </button>
          )}
        </label>
      </div>
      {logins.length > 0 ? (
        <LoginList logins={logins} />
      ) : (
        <div className="flex flex-1 flex-col items-center justify-center gap-4 pb-16 opacity-80">
          <ShieldCheck size={64} className="text-subText" aria-hidden="true" />
          <p className="text-subText">No passwords found.</p>
        </div>
      )}
    </section>
  );
}
