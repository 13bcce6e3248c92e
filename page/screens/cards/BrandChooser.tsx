import { CARD_BRANDS } from "../../core/cards/cardBrand";

/** The three brands as a row of buttons; the chosen one is filled. */
export function BrandChooser({ value, onChange }: { value: string; onChange: (type: string) => void }) {
  return (
    <div role="radiogroup" aria-label="Card Type" className="flex justify-center gap-3">
      {CARD_BRANDS.map((brand) => {
        const chosen = brand === value;
        return (
          <button
            key={brand}
            type="button"
            role="radio"
            aria-checked={chosen}
            className={`rounded-full px-5 py-2 text-sm font-semibold uppercase transition-colors ${
              chosen
                ? "bg-primary text-on-filled shadow-[0_0_16px] shadow-primary/50"
                : "bg-inputBg text-text hover:bg-border"
            }`}
            onClick={() => onChange(brand)}
          >
            {brand}
          </button>
        );
      })}
    </div>
  );
}
