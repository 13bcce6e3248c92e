import { useDeferredValue, useState } from "react";
import { avatarColor } from "../core/logins/avatarColor";
import { faviconAddress } from "../core/logins/faviconAddress";

export interface SiteIconProps {
  name: string;
  url: string;
  /** A hex colour or "var(--card)"; empty means the name's palette colour. */
  color: string;
  size: "medium" | "large";
}

const SIZES = {
  medium: "h-12 w-12 rounded-xl text-xl",
  large: "h-16 w-16 rounded-2xl text-2xl",
};

/**
 * A login's tile: its site's favicon once it has loaded, else the first letter of its name on a
 * fill, so a tile is never blank while the image comes or when it never does. Once the favicon
 * has failed, the tile keeps the letter for as long as it lives, whatever the URL becomes.
 */
export function SiteIcon({ name, url, color, size }: SiteIconProps) {
  const [imageFailed, setImageFailed] = useState(false);
  const [loaded, setLoaded] = useState<string | null>(null);
  const favicon = url !== "" && !imageFailed ? faviconAddress(url) : null;
  // Starting an image load is the dearest part of drawing a tile, so it follows in a render of its
  // own: a list that refills its rows on a keystroke draws them first, and a tile replaced before
  // then never asks for its image at all.
  const requested = useDeferredValue(favicon, null);
  const showImage = requested !== null && loaded === requested;
  const tile = `flex shrink-0 items-center justify-center overflow-hidden ${SIZES[size]}`;

  return (
    <div
      className={showImage ? tile : `${tile} font-bold text-on-filled`}
      style={showImage ? undefined : { backgroundColor: color || avatarColor(name) }}
      // The letter only repeats the name beside it; a favicon still loading is out of sight.
      aria-hidden={showImage ? undefined : true}
    >
      {!showImage && Array.from(name)[0]?.toUpperCase()}
      {requested && (
        <img
          src={requested}
          alt={name}
          className={showImage ? "h-2/3 w-2/3 object-contain" : "hidden"}
          decoding="async"
          draggable={false}
          onLoad={() => setLoaded(requested)}
          onError={() => setImageFailed(true)}
        />
      )}
    </div>
  );
}
