// The page: builds its form from the program's question table, reads the question from it (or the
// address, or the last visit), shows the exact figures as the player types, and runs the
// simulation in a worker. Every figure, the words and the reports come from the module: the
// program's own questions, texts and report code.
import createEnhanceModule from './enhance.js';
import { buildForm, format, markField, readValue, rulesFileName, setRawValue } from './form.js';
import { addressOf, keepQuestion, keptQuestion, questionInAddress } from './address.js';
import { keepOffline } from './offline.js';
import { setMachine, setPrices } from './settings.js';

// The questions whose values the exact figures depend on: the rest only matter to a pass.
const EXACT_QUESTIONS = ['start', 'target', 'attempts', 'budget-coke', 'budget-equipment',
  'coke-price', 'equipment-price', 'buy', 'rules', 'success-scale', 'success-add'];
// The questions that settle the machine, read before the rest: a level's range follows it.
const MACHINE_QUESTIONS = ['rules', 'success-scale', 'success-add'];
// A worker that does not answer a stop within this long is ended.
const STOP_GRACE_MS = 2000;
// The live region speaks at every such share of a pass, not at every slice.
const SPOKEN_STEP_PERCENT = 10;

const state = {
  module: null,     // the program, compiled to WebAssembly
  texts: null,      // its texts by name
  questions: [],    // the form's questions, in order
  worker: null,
  passId: 0,        // the pass under way (or the last one); the worker's news names it
  running: false,
  stopTimer: 0,     // set while a stop is asked for and not yet heard back
  spokenPercent: 0, // the last share of the pass the live region said
  exact: null,      // {key, values, width, ...the module's answer} for the question in the form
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

// A budget or a price left blank is none: the module takes a negative amount for that.
const amount = (value) => (value === '' || value === undefined ? -1 : value);
const questionNamed = (name) => state.questions.find((q) => q.name === name);

// The module's settings of the machine and of the prices, as the worker's module takes them too.
function settings(values) {
  return {
    rules: values.rules ?? '',
    rulesName: rulesFileName(questionNamed('rules'), text('pageRulesPasted')),
    scale: values['success-scale'] === '' ? 1 : values['success-scale'],
    add: values['success-add'] === '' ? 0 : values['success-add'],
    target: values.target,
    cokePrice: amount(values['coke-price']),
    equipmentPrice: amount(values['equipment-price']),
    buys: (values.buy ?? []).join(' '),
  };
}

// Every question's value, or null for those refused; each field marked. The machine is read and
// set first (a level's range follows it), the prices once the target is known: the module then
// holds the form's question.
function readForm() {
  const values = {};
  const refused = {};
  const settles = (q) => MACHINE_QUESTIONS.includes(q.name);
  const read = (q) => { values[q.name] = readValue(state.module, q); };
  state.questions.filter(settles).forEach(read);
  const machineRead = MACHINE_QUESTIONS.every((name) => values[name] !== null);
  // A machine not yet read whole leaves the built-in one.
  const bad = setMachine(state.module, machineRead ? settings(values)
    : { ...settings(values), rules: '', scale: 1, add: 0 });
  if (bad.field) {
    refused[bad.field] = bad.message;
    values[bad.field] = null;
  }
  state.questions.filter((q) => !settles(q)).forEach(read);
  // A level's range follows the machine: its words come from the module.
  for (const q of state.questions.filter((q) => q.kind === 'level' && values[q.name] === null)) {
    const accepts = state.module.ccall('web_accepts', 'string', ['string'], [q.name]);
    refused[q.name] = format(state.texts.pageInvalid, accepts);
  }
  if (['target', 'coke-price', 'equipment-price', 'buy'].every((name) => values[name] !== null)) {
    const badPrice = setPrices(state.module, settings(values));
    if (badPrice.field) values[badPrice.field] = null;
  }
  let valid = true;
  for (const q of state.questions) {
    markField(q, values[q.name] !== null, refused[q.name]);
    if (values[q.name] === null) valid = false;
  }
  return { values, valid };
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

// null: a figure the module could not give exactly (it says why in the report).
const percent = (share) => (share === null ? text('valueNotExact') : `${(share * 100).toFixed(4)}%`);

// The answer to the question asked: the chance, each budget's chance when one is given and both
// at once, and with prices the cost, and the cheapest plan's when it saves.
function showAnswer(shown) {
  const rows = [];
  if (shown) {
    rows.push([text('pageAnswerChance'), percent(shown.chance)]);
    const grouped = (name) => Number(readValue(state.module, state.questions.find((q) => q.name === name)))
      .toLocaleString('ja-JP');
    if (shown.withinCoke !== undefined)
      rows.push([format(text('pageAnswerCoke'), grouped('budget-coke')), percent(shown.withinCoke)]);
    if (shown.withinEquipment !== undefined)
      rows.push([format(text('pageAnswerEquipment'), grouped('budget-equipment')),
        percent(shown.withinEquipment)]);
    if (shown.withinBoth !== undefined)
      rows.push([format(text('pageAnswerBoth'), grouped('budget-coke'), grouped('budget-equipment')),
        percent(shown.withinBoth)]);
    if (shown.costMean !== undefined) rows.push([text('pageAnswerCost'), shown.costMean.toFixed(4)]);
    if (shown.planCostMean !== undefined)
      rows.push([text('pageAnswerPlanCost'), shown.planCostMean.toFixed(4)]);
  }
  $('answer').replaceChildren(...rows.map(([label, value]) => {
    const row = document.createElement('p');
    const strong = document.createElement('strong');
    strong.textContent = value;
    row.append(`${label} `, strong);
    return row;
  }));
  $('answer').hidden = rows.length === 0;
}

function render() {
  const { exact, result } = state;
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

const exactKey = (values) => EXACT_QUESTIONS.map((name) => values[name]).join(' ');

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
  const { values } = readForm();
  if (EXACT_QUESTIONS.some((name) => values[name] === null)) {
    state.exact = null;
    state.result = null;
  } else {
    const key = exactKey(values);
    if (!state.exact || state.exact.key !== key)
      state.exact = { key, values, width: 0, ...exactAnswer(values, 0) };
    if (state.result && state.result.key !== key) state.result = null;
  }
  render();
  if (state.exact && !document.body.dataset.firstFigureMs)
    document.body.dataset.firstFigureMs = String(Math.round(performance.now()));
  drawExactChartsSoon();
}

// The module's exact answer for the values; its charts drawn `width` wide, none for 0.
function exactAnswer(values, width) {
  return JSON.parse(state.module.UTF8ToString(state.module._web_exact(values.start, values.target,
    values.attempts, amount(values['budget-coke']), amount(values['budget-equipment']), width)));
}

// The charts take longer than the figures: drawn once the figures are on the screen.
function drawExactChartsSoon() {
  clearTimeout(state.chartsTimer);
  state.chartsTimer = setTimeout(() => {
    const exact = state.exact;
    const width = chartWidth();
    if (!exact || exact.width === width) return;
    Object.assign(exact, exactAnswer(exact.values, width), { width });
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
  if (message.type === 'progress') {
    showProgress(message.done, message.total, message.elapsedMs);
  } else if (message.type === 'done') {
    setRunning(false);
    $('progress-text').textContent = '';
    $('simulation').dataset.passMs = message.passMs.toFixed(1);
    state.result = { key: state.pendingKey, ...JSON.parse(message.report) };
    render();
    say(text('pageFinished'));
  } else if (message.type === 'refused') {
    // The command line's own line refusing the pass.
    endWorker(message.message.trim());
  } else if (message.type === 'stopped') {
    setRunning(false);
    const stopped = format(text('pageStopped'), message.done, message.total);
    $('progress-text').textContent = stopped;
    say(stopped);
  }
}

function ensureWorker() {
  if (state.worker) return state.worker;
  state.worker = new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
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

// Runs the simulation for the form's values; a value out of range is marked and nothing runs.
// Running from the moment it returns: a Stop right after it is heard.
function runPass() {
  if (state.running) return;
  const { values, valid } = readForm();
  if (!valid) {
    $('progress-text').textContent = '';
    render();
    return;
  }
  refreshExact();
  // Seeded as a dialogue pass is when no seed is given: with the clock's seconds.
  const seed = values.seed === '' ? Math.floor(Date.now() / 1000) % 4294967296 : values.seed;
  const question = { ...values, seed };
  $('seed-value').textContent = String(seed);
  $('seed-used').hidden = false;
  const shared = addressOf(state.questions, question).then((address) => {
    history.replaceState(null, '', address);
    $('share').href = address;
  });
  state.pendingKey = exactKey(values);
  state.result = null;
  state.passId += 1;
  state.spokenPercent = 0;
  render();
  setRunning(true);
  showProgress(0, Math.floor(question.sets), 0);
  say(text('pageStarted'));
  ensureWorker().postMessage({
    type: 'run',
    id: state.passId,
    question: {
      start: question.start, target: question.target, attempts: question.attempts,
      sets: question.sets, coke: question.coke, equipment: question.equipment, seed,
      budgetCoke: amount(question['budget-coke']),
      budgetEquipment: amount(question['budget-equipment']),
      chartWidth: chartWidth(),
      settings: settings(values),
    },
  });
  return shared;
}

// The form's values as the address and the storage keep them.
function formValues() {
  const values = {};
  for (const q of state.questions) {
    const value = readValue(state.module, q);
    if (value !== null) values[q.name] = value;
  }
  return values;
}

function fillTexts() {
  for (const element of document.querySelectorAll('[data-text]'))
    element.textContent = text(element.dataset.text);
  $('progress').setAttribute('aria-label', text('pageProgressLabel'));
}

async function start() {
  state.module = await createEnhanceModule();
  state.texts = JSON.parse(state.module.UTF8ToString(state.module._web_texts()));
  state.questions = JSON.parse(state.module.UTF8ToString(state.module._web_questions()));
  buildForm($('question'), state.questions, state.texts);
  fillTexts();
  keepOffline(() => {
    $('version-note').hidden = false;
    say(text('pageUpdated'));
  });
  const given = await questionInAddress(state.questions);
  const kept = given ? null : keptQuestion();
  for (const q of state.questions) {
    const value = (given || kept || {})[q.name];
    if (value !== undefined) setRawValue(q, typeof value === 'number' ? String(value) : value);
  }
  $('run').disabled = false;
  let pending = 0;
  $('question').addEventListener('input', () => {
    clearTimeout(pending);
    pending = setTimeout(() => {
      refreshExact();
      keepQuestion(formValues());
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
  if (given) await runPass();
  document.body.dataset.ready = 'true';
}

// A browser without WebAssembly (or its SIMD) cannot load the module: say so rather than wait.
start().catch((error) => {
  $('progress-text').textContent = `このブラウザでは計算できません（${error.message || error}）`;
});
