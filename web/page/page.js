// The page: builds its form from the program's question table, reads the question from it (or the
// address), shows the exact figures as soon as it is valid, and runs the simulation in a worker.
// Every figure, the form's fields and their words, and the reports come from the module: the
// program's own questions, texts and report code. Only the buttons and the status lines are
// worded here and in index.html.
'use strict';

// The fields whose values the exact figures depend on.
const QUESTION_FIELDS = ['start', 'target', 'attempts'];
// A worker that does not answer a stop within this long is ended.
const STOP_GRACE_MS = 2000;

const page = {
  module: null,
  texts: null,
  fields: null,  // the module's questions by name, in the form's order
  worker: null,
  running: false,
  stopTimer: 0,
  exact: null,   // {key, json, text, chanceChart}
  result: null,  // the same with the pass's charts, for the question in `key`
};

const $ = (id) => document.getElementById(id);

// printf as the texts use it: %d, %u, %[width].[precision]lf, %s and %%.
function format(template, ...args) {
  let next = 0;
  return template.replace(/%([-+ 0]*)(\d*)(?:\.(\d+))?l{0,2}([dufs%])/g,
    (all, flags, width, precision, conversion) => {
      if (conversion === '%') return '%';
      const value = args[next++];
      let text = conversion === 's' ? String(value)
        : conversion === 'f' ? Number(value).toFixed(precision === undefined ? 6 : +precision)
          : String(Math.trunc(value));
      if (flags.includes('+') && conversion !== 's' && value >= 0) text = '+' + text;
      return text.padStart(+width || 0, flags.includes('0') ? '0' : ' ');
    });
}

// The field's value, or null when it is out of range or not a number ('' for an empty optional
// field). The module reads it, by the grammar and the range the command line uses.
function readField(name) {
  const raw = $(name).value.trim();
  if (raw === '' && page.fields[name].optional) return '';
  const value = page.module.ccall('web_check', 'number', ['string', 'string'], [name, raw]);
  return Number.isNaN(value) ? null : value;
}

// One field of the form for each of the module's questions, before the buttons.
function buildForm(questions) {
  page.fields = {};
  const actions = $('question').querySelector('.actions');
  for (const question of questions) {
    page.fields[question.name] = question;
    const field = document.createElement('div');
    field.className = 'field';
    field.id = `field-${question.name}`;
    const label = document.createElement('label');
    label.htmlFor = question.name;
    label.dataset.text = question.label;
    const input = document.createElement('input');
    input.id = question.name;
    input.name = question.name;
    input.inputMode = question.real ? 'decimal' : 'numeric';
    input.value = question.default;
    const range = document.createElement('p');
    range.className = 'range';
    range.id = `${question.name}-range`;
    range.dataset.text = question.invalid;
    range.hidden = true;
    field.append(label, input, range);
    actions.before(field);
  }
}

function markField(name, valid) {
  $('field-' + name).classList.toggle('invalid', !valid);
  $(name).setAttribute('aria-invalid', String(!valid));
  $(name + '-range').hidden = valid;
}

// Reads and marks the given fields; null when any is out of range.
function readFields(names) {
  const values = {};
  let valid = true;
  for (const name of names) {
    const value = readField(name);
    markField(name, value !== null);
    if (value === null) valid = false;
    values[name] = value;
  }
  return valid ? values : null;
}

function fillTexts() {
  for (const element of document.querySelectorAll('[data-text]'))
    element.textContent = page.texts[element.dataset.text].trim();
  $('banner').textContent = page.texts.banner.trim();
}

// The program's report, one paragraph a line, headings marked.
function showReport(element, text) {
  const headings = [page.texts.resultHeading.trim(), page.texts.exactHeading.trim()];
  element.replaceChildren();
  for (const line of text.replace(/\n+$/, '').split('\n')) {
    const paragraph = document.createElement('p');
    paragraph.textContent = line;
    if (headings.includes(line)) paragraph.className = 'heading';
    element.append(paragraph);
  }
}

// The figure's id is its chart's with "figure" for "chart": the SVG keeps its own.
function showChart(id, svg) {
  const figure = $(id);
  figure.innerHTML = svg || '';
  figure.hidden = !svg;
}

function render() {
  const exact = page.exact;
  const result = page.result;
  if (exact) showReport($('exact-report'), exact.text);
  else $('exact-report').replaceChildren();
  $('simulation').hidden = !result;
  if (result) {
    // The pass's part of the command line's report: what follows it is the exact panel's.
    const cut = result.text.indexOf(page.texts.exactHeading);
    showReport($('simulation-report'), cut < 0 ? result.text : result.text.slice(0, cut));
  }
  const shown = result || exact;
  showChart('chance-figure', shown ? shown.chanceChart : '');
  showChart('coke-figure', result ? result.cokeChart : '');
  showChart('equipment-figure', result ? result.equipmentChart : '');
  showChart('keep-coke-figure', shown ? shown.keepCokeChart : '');
  showChart('keep-pieces-figure', shown ? shown.keepPiecesChart : '');
  $('figures-json').textContent = shown ? shown.json : '';
}

function questionKey(values) {
  return QUESTION_FIELDS.map((name) => values[name]).join(' ');
}

// The exact figures take milliseconds: they follow every edit of the question.
// Every field is marked as it is edited.
function refreshExact() {
  const values = {};
  for (const name of Object.keys(page.fields)) {
    values[name] = readField(name);
    markField(name, values[name] !== null);
  }
  if (QUESTION_FIELDS.some((name) => values[name] === null)) {
    page.exact = null;
    page.result = null;
  } else {
    const key = questionKey(values);
    if (!page.exact || page.exact.key !== key) {
      const answer = page.module.UTF8ToString(
        page.module._web_exact(values.start, values.target, values.attempts));
      page.exact = { key, ...JSON.parse(answer) };
    }
    if (page.result && page.result.key !== key) page.result = null;
  }
  render();
}

function setRunning(running) {
  page.running = running;
  $('run').disabled = running;
  $('stop').disabled = !running;
  $('progress').hidden = !running;
}

function timeText(seconds) {
  const s = Math.max(0, Math.round(seconds));
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  const two = (n) => String(n).padStart(2, '0');
  return h > 0 ? `${h}:${two(m)}:${two(s % 60)}` : `${m}:${two(s % 60)}`;
}

function showProgress(done, total, elapsedMs) {
  $('progress').value = total > 0 ? done / total : 1;
  const left = done > 0 ? ((total - done) * elapsedMs) / done / 1000 : 0;
  $('progress-text').textContent =
    format(page.texts.progressLine, (100 * done) / total, done, total, timeText(left));
}

function ensureWorker() {
  if (page.worker) return page.worker;
  page.worker = new Worker('worker.js');
  page.worker.onmessage = (event) => {
    const message = event.data;
    if (message.type === 'progress') {
      showProgress(message.done, message.total, message.elapsedMs);
    } else if (message.type === 'done') {
      setRunning(false);
      $('progress-text').textContent = '';
      $('simulation').dataset.passMs = message.passMs.toFixed(1);
      page.result = { key: page.pending.key, ...JSON.parse(message.report) };
      render();
    } else if (message.type === 'stopped') {
      clearTimeout(page.stopTimer);
      setRunning(false);
      $('progress-text').textContent =
        `止めました（${message.done} / ${message.total} セットで）`;
    }
  };
  page.worker.onerror = (event) => {
    page.worker.terminate();
    page.worker = null;
    setRunning(false);
    $('progress-text').textContent = `計算できませんでした（${event.message}）`;
  };
  return page.worker;
}

function stop() {
  if (!page.running) return;
  page.worker.postMessage({ type: 'stop' });
  // A slice is a few tens of milliseconds: a worker still busy after this is ended instead.
  page.stopTimer = setTimeout(() => {
    page.worker.terminate();
    page.worker = null;
    setRunning(false);
    $('progress-text').textContent = '止めました';
  }, STOP_GRACE_MS);
}

function addressOf(question) {
  const query = new URLSearchParams();
  for (const name of Object.keys(page.fields)) query.set(name, String(question[name]));
  return `${location.pathname}?${query}`;
}

// Runs the simulation for the form's values; a value out of range is marked and nothing runs.
function runPass() {
  if (page.running) return;
  const values = readFields(Object.keys(page.fields));
  if (!values) {
    $('progress-text').textContent = '';
    return;
  }
  refreshExact();
  // Seeded as a dialogue pass is when no seed is given: with the clock's seconds.
  const seed = values.seed === '' ? Math.floor(Date.now() / 1000) % 4294967296 : values.seed;
  const question = { ...values, seed };
  const address = addressOf(question);
  history.replaceState(null, '', address);
  $('seed-value').textContent = String(seed);
  $('share').href = address;
  $('seed-used').hidden = false;
  page.pending = { key: questionKey(values) };
  page.result = null;
  render();
  setRunning(true);
  showProgress(0, Math.floor(question.sets), 0);
  ensureWorker().postMessage({ type: 'run', question });
}

// Fills the form from the address; true when it carried any of the inputs.
function readAddress() {
  const query = new URLSearchParams(location.search);
  let given = false;
  for (const name of Object.keys(page.fields)) {
    if (!query.has(name)) continue;
    $(name).value = query.get(name);
    given = true;
  }
  return given;
}

async function start() {
  page.module = await createEnhanceModule();
  page.texts = JSON.parse(page.module.UTF8ToString(page.module._web_texts()));
  buildForm(JSON.parse(page.module.UTF8ToString(page.module._web_questions())));
  fillTexts();
  const given = readAddress();
  $('run').disabled = false;
  let pending = 0;
  $('question').addEventListener('input', () => {
    clearTimeout(pending);
    pending = setTimeout(refreshExact, 60);
  });
  $('question').addEventListener('submit', (event) => {
    event.preventDefault();
    runPass();
  });
  $('stop').addEventListener('click', stop);
  refreshExact();
  if (given) runPass();
  document.body.dataset.ready = 'true';
}

// A browser without WebAssembly (or its SIMD) cannot load the module: say so rather than wait.
start().catch((error) => {
  $('progress-text').textContent = `このブラウザでは計算できません（${error.message || error}）`;
});
