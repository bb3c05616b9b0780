// Runs a pass off the page's thread, in slices of about SLICE_MS each, so that the page hears of
// its progress and a stop message is read between two slices. Every message names the pass it
// is about, so that the page never takes one pass's news for the next's.
import createEnhanceModule from './enhance.js';
import { setMachine, setPrices } from './settings.js';

const SLICE_MS = 40;
const ready = createEnhanceModule();
let stopRequested = false;

// Lets queued messages (a stop) in before the next slice; a timer would add its clamped delay.
function yieldToMessages() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

async function run(module, id, q) {
  const started = performance.now();
  // The page has taken these settings already: they are the same question's.
  setMachine(module, q.settings);
  setPrices(module, q.settings);
  const refused = module.UTF8ToString(module._web_pass_start(q.start, q.target, q.attempts, q.sets,
    q.coke, q.equipment, q.seed, q.budgetCoke, q.budgetEquipment));
  if (refused) {
    postMessage({ type: 'refused', id, message: refused });
    return;
  }
  const total = Math.floor(q.sets);
  let done = 0;
  // Attempts per slice, adjusted to the slice's time as the pass goes.
  let budget = 1 << 18;
  while (done < total) {
    const sliceStarted = performance.now();
    done = module._web_pass_run(budget);
    const spent = Math.max(performance.now() - sliceStarted, 0.5);
    budget = Math.min(Math.max(Math.round(budget * (SLICE_MS / spent)), 1 << 12), 1 << 28);
    postMessage({ type: 'progress', id, done, total, elapsedMs: performance.now() - started });
    if (done >= total) break;
    await yieldToMessages();
    if (stopRequested) {
      postMessage({ type: 'stopped', id, done, total });
      return;
    }
  }
  const passMs = performance.now() - started;
  const report = module.UTF8ToString(module._web_pass_report(q.chartWidth));
  postMessage({ type: 'done', id, report, passMs });
}

onmessage = async (event) => {
  const message = event.data;
  if (message.type === 'stop') {
    stopRequested = true;
  } else if (message.type === 'run') {
    // A stop meant for an earlier pass that ended first is not this one's.
    stopRequested = false;
    run(await ready, message.id, message.question);
  }
};
