// Runs a pass off the page's thread, in slices of about SLICE_MS each, so that the page hears of
// its progress and a stop message is read between two slices.
'use strict';
importScripts('enhance.js');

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

async function run(module, q) {
  stopRequested = false;
  const started = performance.now();
  module._web_pass_start(q.start, q.target, q.attempts, q.sets, q.coke, q.equipment, q.seed);
  const total = Math.floor(q.sets);
  let done = 0;
  // Attempts per slice, adjusted to the slice's time as the pass goes.
  let budget = 1 << 18;
  while (done < total) {
    const sliceStarted = performance.now();
    done = module._web_pass_run(budget);
    const spent = Math.max(performance.now() - sliceStarted, 0.5);
    budget = Math.min(Math.max(Math.round(budget * (SLICE_MS / spent)), 1 << 12), 1 << 28);
    postMessage({ type: 'progress', done, total, elapsedMs: performance.now() - started });
    if (done >= total) break;
    await yieldToMessages();
    if (stopRequested) {
      postMessage({ type: 'stopped', done, total });
      return;
    }
  }
  const passMs = performance.now() - started;
  const report = module.UTF8ToString(module._web_pass_report());
  postMessage({ type: 'done', report, passMs });
}

onmessage = async (event) => {
  if (event.data.type === 'stop') {
    stopRequested = true;
    return;
  }
  if (event.data.type === 'run') run(await ready, event.data.question);
};
