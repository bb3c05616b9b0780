// The page's language: the address's ?lang=en or ?lang=ja, else the one the player chose before,
// else the first of the browser's languages the program has, else Japanese, the program's own.
// A choice in the address is kept for the next visit, as the page keeps the question.

const LANGUAGES = ['ja', 'en'];
// Each language's name in itself, as language menus write them.
const NAMES = { ja: '日本語', en: 'English' };
const STORAGE_KEY = 'enhance-sim.lang';

function keep(language) {
  try {
    localStorage.setItem(STORAGE_KEY, language);
  } catch {
    // Storage off or full: the next visit asks the browser again.
  }
}

function kept() {
  try {
    return localStorage.getItem(STORAGE_KEY);
  } catch {
    return null;
  }
}

export function chooseLanguage(url = location, browserLanguages = navigator.languages) {
  const asked = new URLSearchParams(url.search).get('lang');
  if (LANGUAGES.includes(asked)) {
    keep(asked);
    return asked;
  }
  const before = kept();
  if (LANGUAGES.includes(before)) return before;
  for (const tag of browserLanguages || []) {
    const primary = tag.toLowerCase().split('-')[0];
    if (LANGUAGES.includes(primary)) return primary;
  }
  return 'ja';
}

// The page in `language`: <html lang>, and the link to the other language, which opens the same
// address in it.
export function showLanguage(language) {
  document.documentElement.lang = language;
  const other = LANGUAGES.find((l) => l !== language);
  const link = document.getElementById('language');
  const address = new URL(location.href);
  address.searchParams.set('lang', other);
  link.href = address.href;
  link.lang = other;
  link.hreflang = other;
  link.textContent = NAMES[other];
  // The address as it is when clicked: a pass may have put its question there since.
  link.addEventListener('click', (event) => {
    event.preventDefault();
    const now = new URL(location.href);
    now.searchParams.set('lang', other);
    location.assign(now.href);
  });
}
