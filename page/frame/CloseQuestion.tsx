import { useStore } from "zustand";
import { AlertDialog } from "../components/AlertDialog";
import { answerCloseQuestion, closeQuestion } from "../core/windowControls";

/** Asks before the window closes on changes that are not on disk; keeping it open is the default. */
export function CloseQuestion() {
  const asking = useStore(closeQuestion, (state) => state.asking);
  return (
    <AlertDialog
      visible={asking}
      type="warning"
      title="Unsaved Changes"
      message="Your latest changes could not be saved. Close anyway?"
      buttons={[
        { text: "Keep Open", style: "cancel", onPress: () => answerCloseQuestion(false) },
        { text: "Close Anyway", style: "destructive", onPress: () => answerCloseQuestion(true) },
      ]}
      onClose={() => {}}
    />
  );
}
