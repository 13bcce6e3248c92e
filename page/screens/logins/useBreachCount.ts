import { useEffect, useState } from "react";
import { breachCount } from "../../core/security/breachCount";

/** Where the lookup of a password stands: not made, under way, or answered (null: could not check). */
export type BreachLookup =
  { state: "none" } | { state: "checking" } | { state: "answered"; count: number | null };

/**
 * Looks the password up when the screen opens and again whenever it changes; an empty password is
 * never sent. An answer that arrives after the screen or the password has moved on is dropped.
 */
export function useBreachCount(password: string): BreachLookup {
  const [answer, setAnswer] = useState<{ password: string; count: number | null } | null>(null);

  useEffect(() => {
    if (password === "") return;
    let wanted = true;
    void breachCount(password).then((count) => {
      if (wanted) setAnswer({ password, count });
    });
    return () => {
      wanted = false;
    };
  }, [password]);

  if (password === "") return { state: "none" };
  if (answer?.password !== password) return { state: "checking" };
  return { state: "answered", count: answer.count };
}
