// How fast the page's simulation is beside the native program's scalar loop, on this machine, in
// one run: the same pass (same question, seed and so the same attempts) in both, several rounds
// taken in turn. The CPU time counts (this machine is shared: the clock's time is given too, but
// it includes waiting for a core): the native program's from the shell's `times`, the browser's as
// the sum over its processes in /proc, and its worker threads' alone (the pass's own work).
//   node web/tests/speed.mjs [NATIVE_ENHANCE_SIM]     (default build/simulator/enhance-sim)
// Needs the built page (web/build.sh) and Linux's /proc. A measurement, not a test.
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { launchBrowser, serveSite } from './harness.mjs';

const native = resolve(process.argv[2] || 'build/simulator/enhance-sim');
const rounds = Number(process.env.ROUNDS || 3);
// +0 to +16 in 10000 attempts: nearly every set runs all of them, about 2 * 10^8 attempts.
const question = { start: 0, target: 16, attempts: 10000, sets: 20000, coke: 1, equipment: 1, seed: 1 };
const ticksPerSecond = Number(spawnSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).stdout) || 100;

function processTable() {
  const table = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      table.set(Number(pid), { parent: Number(fields[1]), cpu: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  return table;
}

// CPU seconds of a process and all its descendants.
function treeCpuSeconds(root) {
  const table = processTable();
  let ticks = 0;
  for (const [pid, entry] of table) {
    for (let p = pid; p; p = table.get(p)?.parent) {
      if (p === root) {
        ticks += entry.cpu;
        break;
      }
    }
  }
  return ticks / ticksPerSecond;
}

function runNative() {
  const args = ['--threads', '1', '--format', 'json'];
  for (const [name, value] of Object.entries(question)) {
    if (name === 'coke' || name === 'equipment') args.push(`--${name}`);
    else args.push(`--${name}`, String(value));
  }
  const script = '"$@" >/tmp/enhance-speed-native.json; times';
  const started = process.hrtime.bigint();
  const run = spawnSync('bash', ['-c', script, 'bash', native, ...args], {
    encoding: 'utf8', env: { ...process.env, ENHANCE_SIM_PATH: 'scalar' } });
  const wall = Number(process.hrtime.bigint() - started) / 1e9;
  const children = run.stdout.trim().split('\n')[1].split(' ');
  const seconds = (t) => { const [, m, s] = /(\d+)m([\d.]+)s/.exec(t); return 60 * m + Number(s); };
  return { cpu: seconds(children[0]) + seconds(children[1]), wall };
}

// CPU seconds of the threads named like a web worker's in a process and its descendants: the
// pass's own work, without the page's drawing and the browser's other processes.
function workerCpuSeconds(root) {
  const table = processTable();
  let ticks = 0;
  for (const pid of table.keys()) {
    let p = pid;
    while (p && p !== root) p = table.get(p)?.parent;
    if (p !== root) continue;
    let threads = [];
    try {
      threads = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;  // gone meanwhile
    }
    for (const tid of threads) {
      try {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        if (!/Worker/.test(name)) continue;
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        ticks += Number(fields[11]) + Number(fields[12]);
      } catch {
        // gone meanwhile
      }
    }
  }
  return ticks / ticksPerSecond;
}

async function runPage(browser, page, url) {
  await page.goto(url);
  await page.waitForSelector('body[data-ready]');
  await page.evaluate((q) => {
    for (const [name, value] of Object.entries(q)) document.getElementById(name).value = String(value);
  }, question);
  const pid = browser.process().pid;
  const before = treeCpuSeconds(pid);
  const workerBefore = workerCpuSeconds(pid);
  const started = process.hrtime.bigint();
  await page.click('#run');
  await page.waitForSelector('#simulation:not([hidden])', { timeout: 600000 });
  const wall = Number(process.hrtime.bigint() - started) / 1e9;
  const cpu = treeCpuSeconds(pid) - before;
  const worker = workerCpuSeconds(pid) - workerBefore;
  const json = await page.$eval('#figures-json', (e) => e.textContent);
  return { cpu, wall, worker, json };
}

const server = await serveSite();
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  const results = { native: [], page: [] };
  for (let round = 0; round < rounds; ++round) {
    results.native.push(runNative());
    const inPage = await runPage(browser, page, server.url);
    results.page.push(inPage);
    if (inPage.json !== readFileSync('/tmp/enhance-speed-native.json', 'utf8'))
      throw new Error('the page and the program disagree');
  }
  const attempts = JSON.parse(readFileSync('/tmp/enhance-speed-native.json', 'utf8'))
    .exact.expected_attempts * question.sets;
  const best = (list, key) => Math.min(...list.map((r) => r[key]));
  // The worker's own CPU beside the native program's, which is the pass alone too.
  for (const [key, pageKey] of [['cpu', 'cpu'], ['cpu', 'worker'], ['wall', 'wall']]) {
    const n = best(results.native, key);
    const w = best(results.page, pageKey);
    console.log(`${pageKey === 'worker' ? 'worker cpu' : key}: native scalar ${(n * 1e9 / attempts).toFixed(2)} ns/attempt, ` +
      `page ${(w * 1e9 / attempts).toFixed(2)} ns/attempt, ratio ${(w / n).toFixed(2)} ` +
      `(best of ${rounds}; ${(attempts / 1e6).toFixed(0)} million attempts)`);
  }
} finally {
  await browser.close();
  await server.close();
}
