/** The logo, the product name and the tagline above the account card. */
export function AccountHeader() {
  return (
    <header className="mb-8 flex flex-col items-center text-center select-none">
      {/* The file is 160 px square, twice the size drawn: sharp on a doubled display, and the engine
          keeps a sixth of the decoded pixels that a 512 px original would hold. */}
      <img
        src="/logo.png"
        alt=""
        draggable={false}
        className="h-20 w-20 rounded-2xl shadow-[0_0_28px_8px_rgba(10,132,255,0.35)] ring-1 ring-white/15"
      />
      <h1 className="mt-6 text-3xl font-bold tracking-tight text-text">
        Lock<span className="text-primary">well</span>
      </h1>
      <p className="mt-2 text-subText">Your mind, secured.</p>
    </header>
  );
}
