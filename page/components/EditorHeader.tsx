import { useNavigate } from "react-router";
import { HeaderBar } from "./HeaderBar";

/** The add and edit screens' bar: Cancel goes back where the editor was opened from. */
export function EditorHeader({
  title,
  saveLabel,
  onSave,
}: {
  title: string;
  saveLabel: string;
  onSave: () => void;
}) {
  const navigate = useNavigate();
  return (
    <HeaderBar
      start={
        <button
          type="button"
          className="text-primary transition-colors hover:text-primary-text-hover"
          onClick={() => navigate(-1)}
        >
          Cancel
        </button>
      }
      title={title}
      end={
        <button
          type="button"
          className="font-bold text-primary transition-colors hover:text-primary-text-hover"
          onClick={onSave}
        >
          {saveLabel}
        </button>
      }
    />
  );
}
