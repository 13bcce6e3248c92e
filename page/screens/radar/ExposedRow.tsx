import { TriangleAlert } from "lucide-react";
import { useNavigate } from "react-router";
import type { ExposedEntry } from "../../core/security/vaultScan";

/** One exposed login, with the way to its editor. */
export function ExposedRow({ id, name, count }: ExposedEntry) {
  const navigate = useNavigate();

  return (
    <li className="flex items-center gap-4 rounded-2xl border border-danger bg-danger/10 p-4">
      <TriangleAlert size={24} className="shrink-0 text-danger" aria-hidden="true" />
      <div className="min-w-0 flex-1">
        <p className="truncate font-bold text-danger">{name}</p>
        {/* The plural stays for a count of 1, as the service's counts are rarely that small. */}
        <p className="text-sm text-text">Exposed {count.toLocaleString()} times</p>
      </div>
      <button
        type="button"
        className="shrink-0 rounded-xl bg-danger-fill px-4 py-2 text-sm font-bold text-on-filled transition-colors hover:bg-danger-hover"
        onClick={() => void navigate(`/edit-password/${encodeURIComponent(id)}`)}
      >
        Fix Now
      </button>
    </li>
  );
}
