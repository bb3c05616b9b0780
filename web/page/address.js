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

// Inflated as a stream and cancelled one byte past `maxBytes`: a few hundred KB that would
// inflate to gigabytes (a shared address made to freeze the tab) stop there, and what is kept is
// refused by the module as too large, under its field.
async function inflate(base64url, maxBytes) {
  const binary = atob(base64url.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  const reader = stream.getReader();
  const chunks = [];
  let kept = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value.subarray(0, Math.max(0, maxBytes + 1 - kept)));
    kept += value.length;
    if (kept > maxBytes) {
      await reader.cancel();
      break;
    }
  }
  return new TextDecoder().decode(await new Blob(chunks).arrayBuffer());
}

// {name: text, or a list for a repeatable question} from the address; null when it names none of
// the questions.
export async function questionInAddress(questions, url = location) {
  const query = new URLSearchParams(url.search);
  const fragment = new URLSearchParams(url.hash.slice(1));
  const values = {};
  for (const q of shareable(questions)) {
    if (q.control === 'rules file') {
      if (fragment.has(q.name))
        values[q.name] = await inflate(fragment.get(q.name), q.maxBytes).catch(() => '');
    } else if (q.control === 'level=price') {
      if (query.has(q.name)) values[q.name] = query.getAll(q.name);
    } else if (query.has(q.name)) {
      values[q.name] = query.get(q.name);
    }
  }
  return Object.keys(values).length > 0 ? values : null;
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
