import { ShieldCheck } from "lucide-react";
import { motion } from "motion/react";
import { panelState, type SyncSessionState } from "../../core/sync/syncSession";
import { QrCode } from "./QrCode";

function NetworkError() {
  return (
    <div className="text-center">
      <p className="text-lg font-bold text-danger">Network Error</p>
      <p className="mt-2 text-subText">Could not detect your local IP address. Are you connected to Wi-Fi?</p>
    </div>
  );
}

function Synced() {
  return (
    <motion.div
      initial={{ opacity: 0, scale: 0.9 }}
      animate={{ opacity: 1, scale: 1 }}
      transition={{ duration: 0.3 }}
      className="flex flex-col items-center text-center"
    >
      <div className="flex h-20 w-20 items-center justify-center rounded-full bg-success/20">
        <ShieldCheck size={40} className="text-success" aria-hidden="true" />
      </div>
      <p className="mt-6 text-2xl font-bold text-success">Vault Synced!</p>
      <p className="mt-2 text-subText">Your desktop and mobile vaults are now identical.</p>
    </motion.div>
  );
}

function Waiting({ connection, asking }: { connection: string; asking: boolean }) {
  return (
    <div className="flex flex-col items-center text-center">
      <QrCode text={connection} />
      <p className="mt-6 rounded-lg bg-inputBg px-4 py-2 font-mono font-bold tracking-widest text-text select-text">
        {connection}
      </p>
      <p className="mt-4 text-sm text-subText">
        {asking ? "Waiting for your answer..." : "Waiting for mobile connection..."}
      </p>
    </div>
  );
}

function Loading() {
  return (
    <div
      role="status"
      aria-label="Loading"
      className="h-[200px] w-[200px] animate-pulse rounded-2xl bg-inputBg"
    />
  );
}

/** The right-hand panel. */
export function SyncPanel({ state }: { state: SyncSessionState }) {
  const shown = panelState(state);
  return (
    <div className="flex min-h-[400px] items-center justify-center rounded-2xl border border-border bg-card p-8">
      {shown === "network-error" && <NetworkError />}
      {shown === "synced" && <Synced />}
      {shown === "waiting" && <Waiting connection={state.connection} asking={state.question !== null} />}
      {shown === "loading" && <Loading />}
    </div>
  );
}
