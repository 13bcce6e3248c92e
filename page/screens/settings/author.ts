// Who the about screen introduces. The addresses are placeholders on a reserved domain until the
// project has public ones; the picture therefore fails to load and the initials are shown.

export const AUTHOR = {
  name: "The Lockwell Team",
  initials: "LT",
  jobTitle: "Security & Desktop Engineering",
  picture: "https://code.lockwell.example/lockwell.png",
  website: "https://lockwell.example",
  email: "mailto:team@lockwell.example",
  codeProfile: "https://code.lockwell.example/lockwell",
};
