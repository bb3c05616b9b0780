// The page: builds its form from the program's question table, reads the question from it (or the
// address, or the last visit), shows the exact figures as the player types, and runs the
// simulation in a worker. Every figure, the words and the reports come from the module: the
// program's own questions, texts and report code.
import { loadModule, moduleKind } from './load-module.js';
import { buildForm, fileName, format, formAnswers, markField, setRawValue, summarizeGroups }
  from './form.js';
import { MAX_LINK_DEFLATED_BYTES, MAX_LINK_INFLATED_BYTES, addressOf, keepQuestion, keptQuestion,
  questionInAddress, shareable } from './address.js';
import { chooseLanguage, showLanguage } from './language.js';
import { keepOffline } from './offline.js';
import { askModule } from './request.js';

// A worker that does not answer a stop within this long is ended.
const STOP_GRACE_MS = 2000;
// The live region speaks at every such share of a pass, not at every slice.
const SPOKEN_STEP_PERCENT = 10;

const state = {
  module: null,     // the program, compiled to WebAssembly
  moduleKind: 'simd', // whether the worker loads the SIMD kernel (load-module.js), from the address
  language: 'ja',   // of every text shown, 'ja' or 'en'
  texts: null,      // its texts by name
  questions: [],    // the form's questions, in order
  worker: null,
  passId: 0,        // the pass under way (or the last one); the worker's news names it
  running: false,
  stopTimer: 0,     // set while a stop is asked for and not yet heard back
  spokenPercent: 0, // the last share of the pass the live region said
  exact: null,      // {key, request, width, ...the module's answer} for the question in the form
  chartsTimer: 0,   // set while the exact charts wait to be drawn
  result: null,     // the same after a pass, for the question in `key`
  pendingKey: '',   // the question of the pass under way
  done: 0,          // its sets done, of `total`, as last heard
  total: 0,
  startedAt: performance.now(),
};

const $ = (id) => document.getElementById(id);
const text = (name) => state.texts[name].trim();

function say(message) {
  $('announce').textContent = message;
}

// The question in the form, as the module reads it: every field's text by its question's name,
// and the names a rules file's and a log's messages give them.
function formRequest() {
  return {
    answers: JSON.stringify(formAnswers(state.questions)),
    rulesName: fileName(state.questions, 'rules file', text('pageRulesPasted')),
    logName: fileName(state.questions, 'log file', text('pageLogPasted')),
    language: state.language,
  };
}

// Marks each field with the module's refusal of it, or clears it; true when none is refused.
function markFields(refusals) {
  for (const q of state.questions) markField(q, refusals[q.name]);
  return Object.keys(refusals).length === 0;
}

// Reads the form through the module and marks its fields: true when every answer is taken.
function checkForm(request) {
  return markFields(askModule(state.module, 'web_refusals', request.answers, request.rulesName,
    request.logName));
}

function showReport(element, report) {
  element.replaceChildren();
  for (const line of report.replace(/\n+$/, '').split('\n')) {
    const paragraph = document.createElement('p');
    paragraph.textContent = line;
    element.append(paragraph);
  }
}

function showChart(id, svg) {
  const figure = $(id);
  figure.innerHTML = svg || '';
  figure.hidden = !svg;
}

// The answer to the question asked, in the lines the module leads with.
function showAnswer(shown) {
  const rows = shown ? shown.lead : [];
  $('answer').replaceChildren(...rows.map(({ label, value }) => {
    const row = document.createElement('p');
    const strong = document.createElement('strong');
    strong.textContent = value;
    row.append(`${label} `, strong);
    return row;
  }));
  $('answer').hidden = rows.length === 0;
}

// The exact figures of the form, when the module gave them rather than refusals.
const exactFigures = () => (state.exact?.refusals ? null : state.exact);

function render() {
  const { result } = state;
  const exact = exactFigures();
  const shown = result || exact;
  showAnswer(shown);
  if (exact) showReport($('exact-report'), exact.exactText);
  else $('exact-report').replaceChildren();
  $('simulation').hidden = !result;
  if (result) showReport($('simulation-report'), result.passText);
  showChart('chance-figure', shown?.chanceChart);
  showChart('coke-figure', result?.cokeChart);
  showChart('equipment-figure', result?.equipmentChart);
  showChart('keep-coke-figure', shown?.keepCokeChart);
  showChart('keep-pieces-figure', shown?.keepPiecesChart);
  $('figures-json').textContent = shown ? shown.json : '';
  $('detail').hidden = !shown;
}

// The question the exact figures are of: the form's answers but those only a pass needs.
function exactKey(request) {
  const answers = JSON.parse(request.answers);
  return JSON.stringify([request.rulesName, request.logName,
    state.questions.filter((q) => !q.passOnly).map((q) => answers[q.name])]);
}

// The width the charts are shown at, so that the module draws them for it rather than have them
// scaled down: the figure's inner width.
function chartWidth() {
  const figure = $('chance-figure');
  const style = getComputedStyle(figure);
  const frame = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight) +
    parseFloat(style.borderLeftWidth) + parseFloat(style.borderRightWidth);
  return Math.floor($('charts').clientWidth - frame);
}

// The exact figures take milliseconds: they follow every edit of the question.
function refreshExact() {
  const request = formRequest();
  checkForm(request);
  summarizeGroups(state.questions, state.texts);
  const key = exactKey(request);
  if (!state.exact || state.exact.key !== key)
    state.exact = { key, request, width: 0, ...exactAnswer(request, 0) };
  if (state.result && state.result.key !== key) state.result = null;
  render();
  if (exactFigures() && !document.body.dataset.firstFigureMs)
    document.body.dataset.firstFigureMs = String(Math.round(performance.now()));
  drawExactChartsSoon();
}

// The module's exact answer for the request: the figures, their charts drawn `width` wide (none
// for 0), or the refusals of the fields they need.
function exactAnswer(request, width) {
  return askModule(state.module, 'web_exact', request.answers, request.rulesName, request.logName,
    width);
}

// The charts take longer than the figures: drawn once the figures are on the screen.
function drawExactChartsSoon() {
  clearTimeout(state.chartsTimer);
  state.chartsTimer = setTimeout(() => {
    const exact = exactFigures();
    const width = chartWidth();
    if (!exact || exact.width === width) return;
    Object.assign(exact, exactAnswer(exact.request, width), { width });
    render();
  }, 0);
}

function setRunning(running) {
  state.running = running;
  $('run').disabled = running;
  $('stop').disabled = !running;
  $('progress').hidden = !running;
  if (!running) {
    clearTimeout(state.stopTimer);
    state.stopTimer = 0;
  }
}

function timeText(seconds) {
  const s = Math.max(0, Math.round(seconds));
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  const two = (n) => String(n).padStart(2, '0');
  return h > 0 ? `${h}:${two(m)}:${two(s % 60)}` : `${m}:${two(s % 60)}`;
}

function showProgress(done, total, elapsedMs) {
  state.done = done;
  state.total = total;
  $('progress').value = total > 0 ? done / total : 1;
  const left = done > 0 ? ((total - done) * elapsedMs) / done / 1000 : 0;
  $('progress-text').textContent =
    format(state.texts.progressLine, (100 * done) / total, done, total, timeText(left));
  const reached = Math.floor((100 * done) / total / SPOKEN_STEP_PERCENT) * SPOKEN_STEP_PERCENT;
  if (reached > state.spokenPercent && reached < 100) {
    state.spokenPercent = reached;
    say(format(text('pagePercentDone'), reached));
  }
}

function endWorker(message) {
  state.worker?.terminate();
  state.worker = null;
  setRunning(false);
  $('progress-text').textContent = message;
  say(message);
}

function onWorkerMessage(event) {
  const message = event.data;
  // News of a pass that is no longer the page's (stopped, replaced) is old.
  if (message.id !== state.passId || !state.running) return;
  if (message.type === 'started') {
    // Whether the worker's module has the SIMD kernel (it runs the machines it takes), for the
    // tests.
    document.body.dataset.passModule = message.simdKernel ? 'simd' : 'scalar';
    // The seed used is shown and put in the address, so that the address gives the same figures.
    $('seed-value').textContent = String(message.seed);
    $('seed-used').hidden = false;
    addressOf(state.questions, message.answers).then((address) => {
      history.replaceState(null, '', address);
      $('share').href = address;
    });
    showProgress(0, message.total, 0);
  } else if (message.type === 'progress') {
    showProgress(message.done, message.total, message.elapsedMs);
  } else if (message.type === 'done') {
    setRunning(false);
    $('progress-text').textContent = '';
    $('simulation').dataset.passMs = message.passMs.toFixed(1);
    state.result = { key: state.pendingKey, ...message.report };
    render();
    say(text('pageFinished'));
  } else if (message.type === 'refused') {
    // A field the pass's module did not take, or the command line's own line refusing the pass.
    if (message.reply.refusals) markFields(message.reply.refusals);
    endWorker(message.reply.refused ?? '');
  } else if (message.type === 'stopped') {
    setRunning(false);
    const stopped = format(text('pageStopped'), message.done, message.total);
    $('progress-text').textContent = stopped;
    say(stopped);
  }
}

function ensureWorker() {
  if (state.worker) return state.worker;
  state.worker = new Worker(new URL('worker.js', import.meta.url),
    { type: 'module', name: state.moduleKind });
  state.worker.onmessage = onWorkerMessage;
  state.worker.onerror = (event) => endWorker(format(text('pageFailed'), event.message));
  return state.worker;
}

// Asks the worker to stop between two slices; one that does not answer in time is ended. A
// second press while the first is pending does nothing more.
function stop() {
  if (!state.running || state.stopTimer) return;
  state.worker.postMessage({ type: 'stop' });
  const passId = state.passId;
  state.stopTimer = setTimeout(() => {
    state.stopTimer = 0;
    if (state.running && state.passId === passId) endWorker(format(text('pageStopped'), state.done, state.total));
  }, STOP_GRACE_MS);
}

// Runs the simulation for the form's question; a value not taken is marked and nothing runs.
// Running from the moment it returns: a Stop right after it is heard. The worker's module reads
// the same request, and picks the clock's seed when none is given.
function runPass() {
  if (state.running) return;
  const request = formRequest();
  if (!checkForm(request)) {
    $('progress-text').textContent = '';
    render();
    return;
  }
  refreshExact();
  state.pendingKey = exactKey(request);
  state.result = null;
  state.passId += 1;
  state.spokenPercent = 0;
  state.done = 0;
  state.total = 0;
  render();
  setRunning(true);
  $('progress').value = 0;
  $('progress-text').textContent = '';
  say(text('pageStarted'));
  ensureWorker().postMessage({ type: 'run', id: state.passId, request, chartWidth: chartWidth() });
}

function fillTexts() {
  document.title = text('pageTitle');
  for (const element of document.querySelectorAll('[data-text]'))
    element.textContent = text(element.dataset.text);
  for (const element of document.querySelectorAll('[data-label]'))
    element.setAttribute('aria-label', text(element.dataset.label));
  $('progress').setAttribute('aria-label', text('pageProgressLabel'));
}

async function start() {
  // Read before the address is rewritten. This thread runs no pass: the kernel is the worker's.
  state.moduleKind = moduleKind();
  state.module = await loadModule('scalar');
  state.language = chooseLanguage();
  askModule(state.module, 'web_set_language', state.language);
  showLanguage(state.language);
  state.texts = askModule(state.module, 'web_texts');
  state.questions = askModule(state.module, 'web_questions');
  buildForm($('lead'), $('groups'), state.questions, state.texts);
  fillTexts();
  keepOffline(() => {
    $('version-note').hidden = false;
    say(text('pageUpdated'));
  });
  const { values: given, refused } = await questionInAddress(state.questions);
  const kept = given ? null : keptQuestion();
  for (const q of state.questions) {
    const value = (given || kept || {})[q.name];
    if (value !== undefined) setRawValue(q, typeof value === 'number' ? String(value) : value);
  }
  // The rest of the address fills the form; its pass, meant for the link's machine, waits.
  if (refused) {
    const note = format(text(refused), MAX_LINK_DEFLATED_BYTES / 1024, MAX_LINK_INFLATED_BYTES / 1024);
    $('address-note').textContent = note;
    $('address-note').hidden = false;
    say(note);
  }
  // A question opened from a shared address is the one the player comes back to.
  if (given) keepQuestion(formAnswers(shareable(state.questions)));
  $('run').disabled = false;
  let pending = 0;
  $('question').addEventListener('input', () => {
    clearTimeout(pending);
    pending = setTimeout(() => {
      refreshExact();
      keepQuestion(formAnswers(shareable(state.questions)));
    }, 60);
  });
  $('question').addEventListener('submit', (event) => {
    event.preventDefault();
    runPass();
  });
  $('stop').addEventListener('click', stop);
  // Turned, or resized: the exact charts are drawn again for the new width.
  let resized = 0;
  window.addEventListener('resize', () => {
    clearTimeout(resized);
    resized = setTimeout(() => { if (!state.result) refreshExact(); }, 200);
  });
  refreshExact();
  if (given && !refused) runPass();
  document.body.dataset.ready = 'true';
}

// A browser without WebAssembly cannot load the module: say so rather than wait.
start().catch((error) => {
  $('progress-text').textContent = `このブラウザでは計算できません（${error.message || error}）`;
});
