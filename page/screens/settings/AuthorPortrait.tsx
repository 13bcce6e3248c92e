import { useState } from "react";

/** A round picture in a primary-to-purple ring; the initials stand in when the picture can't load. */
export function AuthorPortrait({
  picture,
  initials,
  name,
}: {
  picture: string;
  initials: string;
  name: string;
}) {
  const [failed, setFailed] = useState(false);

  return (
    <div className="h-24 w-24 rounded-full bg-linear-to-br from-primary to-[#A855F7] p-[3px]">
      {failed ? (
        <div
          role="img"
          aria-label={name}
          className="flex h-full w-full items-center justify-center rounded-full bg-primary text-3xl font-bold text-on-filled"
        >
          {initials}
        </div>
      ) : (
        <img
          src={picture}
          alt={name}
          className="h-full w-full rounded-full bg-card object-cover"
          onError={() => setFailed(true)}
        />
      )}
    </div>
  );
}
