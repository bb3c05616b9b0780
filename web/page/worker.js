// Runs a pass off the page's thread, in slices of about SLICE_MS each, so that the page hears of
// its progress and a stop message is read between two slices. Every message names the pass it
// is about, so that the page never takes one pass's news for the next's.
import { loadModule } from './load-module.js';
import { askModule } from './request.js';

const SLICE_MS = 40;
// The page names the module's kind as the worker's name: both load the same.
const ready = loadModule(self.name);
let stopRequested = false;

// Lets queued messages (a stop) in before the next slice; a timer would add its clamped delay.
function yieldToMessages() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// The page's request ({answers, rulesName, logName, language}, as the module reads them) run as
// its pass.
async function run(module, id, request, chartWidth) {
  const started = performance.now();
  askModule(module, 'web_set_language', request.language);
  const reply = askModule(module, 'web_pass_start', request.answers, request.rulesName,
    request.logName);
  if (reply.seed === undefined) {
    postMessage({ type: 'refused', id, reply });
    return;
  }
  const total = reply.sets;
  postMessage({ type: 'started', id, seed: reply.seed, answers: reply.answers, total,
    simdKernel: Boolean(module.simdKernel) });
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
  const report = askModule(module, 'web_pass_report', chartWidth);
  postMessage({ type: 'done', id, report, passMs });
}

onmessage = async (event) => {
  const message = event.data;
  if (message.type === 'stop') {
    stopRequested = true;
  } else if (message.type === 'run') {
    // A stop meant for an earlier pass that ended first is not this one's.
    stopRequested = false;
    run(await ready, message.id, message.request, message.chartWidth);
  }
};
