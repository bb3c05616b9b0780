// The question in the address (the command line's option names without the dashes) and in the
// browser's storage. A rules file's TOML is too long for a query: it travels in the fragment,
// deflated and in base64url. A player's log is the player's own record, and may be long: it goes
// in neither.

const STORAGE_KEY = 'enhance-sim.question';

async function deflate(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The questions the address and the storage carry.
export function shareable(questions) {
  return questions.filter((q) => q.control !== 'log file');
}

// A shared address's rules file is read no further than a real one needs: past either cap the
// page stops reading and says so, and the rest of the address still fills the form.
export const MAX_LINK_DEFLATED_BYTES = 64 * 1024;
export const MAX_LINK_INFLATED_BYTES = 256 * 1024;
// Fed to the inflater this much at a time, so that one step inflates to 1 MB at most.
const FEED_BYTES = 1024;

// Why a rules file in the address was not read: the name of the text that says so.
class LinkRulesRefused extends Error {
  constructor(textName) {
    super(textName);
    this.textName = textName;
  }
}

// The bytes as a stream of such pieces, each made only when the inflater asks for more.
function feed(bytes) {
  let at = 0;
  return new ReadableStream({
    pull(controller) {
      if (at >= bytes.length) return controller.close();
      controller.enqueue(bytes.slice(at, at + FEED_BYTES));
      at += FEED_BYTES;
    },
  }, { highWaterMark: 0 });
}

// The text deflated in base64url, inflated as a stream and cancelled past the cap: a bomb (a few
// KB that would inflate to gigabytes) stops there, and a link that is not one (a bad letter, a
// stream cut short) is refused rather than read in part.
async function inflate(base64url) {
  // n bytes are ceil(4n / 3) letters of base64url: the cap is checked before decoding.
  if (base64url.length > Math.ceil((MAX_LINK_DEFLATED_BYTES * 4) / 3))
    throw new LinkRulesRefused('pageRulesLinkTooLarge');
  if (!/^[A-Za-z0-9_-]*$/.test(base64url) || base64url.length % 4 === 1)
    throw new LinkRulesRefused('pageRulesLinkBroken');
  const binary = atob(base64url.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const reader = feed(bytes).pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const chunks = [];
  let kept = 0;
  for (;;) {
    let step;
    try {
      step = await reader.read();
    } catch {
      throw new LinkRulesRefused('pageRulesLinkBroken');
    }
    if (step.done) break;
    kept += step.value.length;
    if (kept > MAX_LINK_INFLATED_BYTES) {
      reader.cancel().catch(() => {});
      throw new LinkRulesRefused('pageRulesLinkTooLarge');
    }
    chunks.push(step.value);
  }
  return new TextDecoder().decode(await new Blob(chunks).arrayBuffer());
}

// The question in the address: `values`, {name: text, or a list for a repeatable question}, null
// when it names none of the questions; and `refused`, the name of the text that says why its
// rules file was not read, or ''.
export async function questionInAddress(questions, url = location) {
  const query = new URLSearchParams(url.search);
  const fragment = new URLSearchParams(url.hash.slice(1));
  const values = {};
  let refused = '';
  for (const q of shareable(questions)) {
    if (q.control === 'rules file') {
      if (!fragment.has(q.name)) continue;
      try {
        values[q.name] = await inflate(fragment.get(q.name));
      } catch (error) {
        refused = error instanceof LinkRulesRefused ? error.textName : 'pageRulesLinkBroken';
      }
    } else if (q.control === 'level=price') {
      if (query.has(q.name)) values[q.name] = query.getAll(q.name);
    } else if (query.has(q.name)) {
      values[q.name] = query.get(q.name);
    }
  }
  return { values: Object.keys(values).length > 0 ? values : null, refused };
}

// The page's address for the values: blanks left out.
export async function addressOf(questions, values) {
  const query = new URLSearchParams();
  const fragment = new URLSearchParams();
  for (const q of shareable(questions)) {
    const value = values[q.name];
    if (value === '' || value === undefined || value === null) continue;
    if (q.control === 'rules file') fragment.set(q.name, await deflate(value));
    else if (q.control === 'level=price') for (const pair of value) query.append(q.name, pair);
    else query.set(q.name, String(value));
  }
  const hash = [...fragment.keys()].length > 0 ? `#${fragment}` : '';
  return `${location.pathname}?${query}${hash}`;
}

export function keepQuestion(values) {
  try {
    localStorage.setItem(STORAGE_KEY, JSON.stringify(values));
  } catch {
    // Storage off or full: the next visit starts from the defaults.
  }
}

export function keptQuestion() {
  try {
    return JSON.parse(localStorage.getItem(STORAGE_KEY) || 'null');
  } catch {
    return null;
  }
}
