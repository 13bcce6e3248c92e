import { useMemo } from "react";
import { qrSymbol } from "../../core/sync/qrSymbol";

/** The text as a 200 px QR code on a white tile whose 16 px margin serves as the quiet zone. */
export function QrCode({ text }: { text: string }) {
  const { size, path } = useMemo(() => qrSymbol(text), [text]);
  return (
    <div className="rounded-2xl bg-white p-4">
      <svg
        role="img"
        aria-label="QR code of the connection address"
        width={200}
        height={200}
        viewBox={`0 0 ${size} ${size}`}
        shapeRendering="crispEdges"
        className="block"
      >
        <rect width={size} height={size} fill="#FFFFFF" />
        <path d={path} fill="#000000" />
      </svg>
    </div>
  );
}
