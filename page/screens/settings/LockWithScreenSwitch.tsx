import { useState } from "react";
import { Switch } from "../../components/Switch";
import { readLockWithScreen, saveLockWithScreen } from "../../core/lockRequests";

/** Whether the vault locks with the screen; stored at once, and the frame reads it at each request. */
export function LockWithScreenSwitch() {
  const [on, setOn] = useState(readLockWithScreen);

  function change(next: boolean) {
    setOn(next);
    saveLockWithScreen(next);
  }

  return <Switch label="Lock When Screen Locks" checked={on} onChange={change} />;
}
