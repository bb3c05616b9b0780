// The built page in headless Chromium, against the native program: the same figures for the same
// address, fields out of range refused, a long pass stopped, and the page whole at a desktop's
// and a phone's width.
//   ENHANCE_SIM=build/simulator/enhance-sim ENHANCE_WEB_SITE=build-web/site node --test web/tests/
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync }
  from 'node:fs';
import { tmpdir } from 'node:os';
import { deflateRawSync, gzipSync } from 'node:zlib';
import { join, resolve } from 'node:path';
import assert from 'node:assert/strict';
import { after, describe, it } from 'node:test';
import { addressOf, axeViolations, launchBrowser, openPage as openAt, programTexts, siteDir,
  typeInto, useSiteAndBrowser } from './harness.mjs';

const native = resolve(process.env.ENHANCE_SIM || join(import.meta.dirname, '../../build/simulator/enhance-sim'));
const shotsDir = join(siteDir, '..', 'screenshots');

const rulesDir = mkdtempSync(join(tmpdir(), 'enhance-rules-'));
after(() => rmSync(rulesDir, { recursive: true, force: true }));

// The program run in the C locale, where its command line writes CP932 in a pipe as it always did.
const nativeOptions = { cwd: rulesDir, env: { ...process.env, LC_ALL: 'C' } };

// The rules' TOML as a file the program reads, named `name` in its messages.
function rulesFile(toml, name = 'rules.toml') {
  writeFileSync(join(rulesDir, name), toml);
  return name;
}

// Options the page and the command line name alike, each given as it is: a list repeats it.
const PASSED_AS_IS = ['budget-coke', 'budget-equipment', 'coke-price', 'equipment-price', 'buy',
  'success-scale', 'success-add'];

// The program's output for a question; its text is CP932 on a pipe.
function runNative(q, format) {
  const args = ['--start', q.start, '--target', q.target, '--attempts', q.attempts];
  if (q.sets === undefined) args.unshift('--exact');
  else args.push('--sets', q.sets, '--seed', q.seed);
  if (q.coke === 1) args.push('--coke');
  if (q.equipment === 1) args.push('--equipment');
  for (const name of PASSED_AS_IS)
    for (const value of [].concat(q[name] ?? [])) args.push(`--${name}`, value);
  if (q.rules !== undefined) args.push('--rules', rulesFile(q.rules));
  if (q.log !== undefined) args.push('--log', rulesFile(q.log, 'log.csv'));
  args.push('--format', format);
  const run = spawnSync(native, args.map(String), { ...nativeOptions, maxBuffer: 1 << 24 });
  assert.equal(run.status, 0, `enhance-sim ${args.join(' ')}: ${run.stderr}`);
  return new TextDecoder('shift_jis').decode(run.stdout);
}

// The question without what only a pass needs: the command line's --exact question.
function exactPart(q) {
  const exact = { ...q };
  for (const name of ['sets', 'seed', 'coke', 'equipment']) delete exact[name];
  return exact;
}

const SMALL_MACHINE = `name = "small"
[[level]]
success = 1.0
coke = 1
fail_to = 0
destroy = false
[[level]]
success = 0.5
coke = 2
fail_to = 1
destroy = true
[[level]]
success = 0
coke = 3
fail_to = 0
destroy = true
`;

// A machine up to +30, past the built-in top: every level below it a sure step, the top none.
const TALL_MACHINE = `name = "tall"\n${Array.from({ length: 31 }, (_, level) =>
  `[[level]]\nsuccess = ${level < 30 ? 1 : 0}\ncoke = ${level + 1}\nfail_to = 0\ndestroy = false\n`)
  .join('')}`;

// Seven chances below 1/32 and one repeated: the composed-map forms compare every draw with each
// small one, and classify draw by draw the vectors where a draw's bits equal one's.
const SMALL_CHANCES = [1, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.3, 0.03, 0.025, 0.02, 0.016, 0.008,
  0.004, 0.002, 0];
const SMALL_CHANCES_MACHINE = `name = "small chances"\n${SMALL_CHANCES.map((success, level) =>
  `[[level]]\nsuccess = ${success}\ncoke = ${level + 1}\nfail_to = ${level < 9 ? 0 : level - 1}\n` +
  'destroy = false\n').join('')}`;

const site = useSiteAndBrowser();

const openPage = (address, viewport) => openAt(site.browser, site.server, address, viewport);
const texts = programTexts();

async function waitForResult(page) {
  await page.waitForSelector('#simulation:not([hidden])', { timeout: 120000 });
}

const reportLines = (page, id) =>
  page.$$eval(`#${id} p`, (lines) => lines.map((line) => line.textContent).join('\n'));

describe('an address with inputs', () => {
  // Coke and equipment on and off; a fractional number of sets (the rate divides by it); a seed
  // at each end of its range; a target below the start; a pass where hardly a set succeeds.
  const cases = [
    { start: 0, target: 12, attempts: 1000, sets: 2000, coke: 1, equipment: 1, seed: 123 },
    { start: 5, target: 9, attempts: 40, sets: 3000.5, coke: 0, equipment: 1, seed: 4294967295 },
    { start: 10, target: 16, attempts: 10000, sets: 300, coke: 1, equipment: 0, seed: 0 },
    { start: 15, target: 3, attempts: 25, sets: 500, coke: 0, equipment: 0, seed: 7 },
    { start: 3, target: 11, attempts: 200, sets: 800, coke: 1, equipment: 1, seed: 9,
      'budget-coke': 3000, 'budget-equipment': 4 },
    // An event's bonus on the built-in machine.
    { start: 0, target: 12, attempts: 1000, sets: 600, coke: 1, equipment: 1, seed: 21,
      'success-scale': 1.5, 'success-add': 2 },
    // Prices and pieces for sale (the cheapest plan), a +0 piece among them, with both budgets.
    { start: 3, target: 11, attempts: 300, sets: 700, coke: 1, equipment: 1, seed: 22,
      'coke-price': 10, 'equipment-price': 5000, buy: ['0=5000', '6=40000', '9=300000'],
      'budget-coke': 4000, 'budget-equipment': 5 },
    // A machine from a file, in the address's fragment: a small one with prices, and the
    // built-in one written out, with a bonus.
    { start: 0, target: 2, attempts: 10, sets: 2000, coke: 1, equipment: 1, seed: 23,
      rules: SMALL_MACHINE, 'coke-price': 7, buy: '1=30' },
    { start: 2, target: 10, attempts: 500, sets: 400, coke: 1, equipment: 0, seed: 24,
      rules: readFileSync(join(import.meta.dirname, '../../rules/zendora.toml'), 'utf8'),
      'success-add': -1.5 },
    // Levels past the built-in top, taken on the file's machine.
    { start: 20, target: 25, attempts: 10, sets: 300, coke: 1, equipment: 1, seed: 25,
      rules: TALL_MACHINE },
    { start: 8, target: 13, attempts: 3000, sets: 300, coke: 1, equipment: 1, seed: 26,
      rules: SMALL_CHANCES_MACHINE },
  ];
  // The pass's scalar form forced (no SIMD kernel loaded): the same bytes, from long sets with
  // costs, sets that succeed seldom, and a machine of more than 16 states.
  const forcedScalar = [cases[0], cases[2], cases[9]].map((q) => ({ ...q, module: 'scalar' }));
  for (const q of [...cases, ...forcedScalar]) {
    it(`shows the command line's figures for ${addressOf(q).slice(0, 160)}`, async () => {
      const { page, problems } = await openPage(addressOf(q));
      await waitForResult(page);
      // Headless Chromium has WebAssembly SIMD: the kernel runs the pass unless forced out.
      assert.equal(await page.$eval('body', (b) => b.dataset.passModule), q.module ?? 'simd');
      const json = await page.$eval('#figures-json', (e) => e.textContent);
      assert.equal(json, runNative(q, 'json'));
      // The text report opens with the machine's lines (none for the plain built-in one), which
      // the page shows with the exact figures.
      const exactText = runNative(exactPart(q), 'text');
      const machineLines = exactText.slice(0, exactText.indexOf('★☆厳密な値☆★'));
      const text = runNative(q, 'text');
      assert.ok(text.startsWith(machineLines));
      const simulationPart = text.slice(machineLines.length, text.indexOf('★☆厳密な値☆★')).trimEnd();
      assert.equal(await reportLines(page, 'simulation-report'), simulationPart);
      assert.equal(await reportLines(page, 'exact-report'), exactText.trimEnd());
      // The answer leads: the exact chance, each budget's and both's, the cost and the cheapest
      // plan's when it saves, in the program's words with the budgets grouped, as the JSON has
      // them.
      const figures = JSON.parse(json);
      const answer = await page.$$eval('#answer p', (rows) => rows.map((row) => row.textContent));
      const until = figures.exact.until_reached ?? {};
      const plan = figures.exact.plan;
      const coke = Number(q['budget-coke']).toLocaleString('en-US');
      const pieces = Number(q['budget-equipment']).toLocaleString('en-US');
      const shares = [[texts.pageAnswerChance, figures.exact.success_probability],
        [texts.pageAnswerCoke.replace('%s', coke), until.chance_within_coke],
        [texts.pageAnswerEquipment.replace('%s', pieces), until.chance_within_equipment],
        [texts.pageAnswerBoth.replace('%s', coke).replace('%s', pieces), until.chance_within_both]];
      const costs = [[texts.pageAnswerCost, until.cost_mean], [texts.pageAnswerPlanCost,
        plan && plan.cost_mean < plan.default_cost_mean ? plan.cost_mean : undefined]];
      assert.deepEqual(answer, [
        ...shares.filter(([, share]) => share !== undefined)
          .map(([label, share]) => `${label} ${(share * 100).toFixed(4)}%`),
        ...costs.filter(([, cost]) => cost !== undefined).map(([label, cost]) => `${label} ${cost.toFixed(4)}`)]);
      assert.equal(await page.$eval('#seed-value', (e) => e.textContent), String(q.seed));
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  it('without a seed runs with the clock\'s seconds and shows the seed in the address', async () => {
    const q = { start: 0, target: 8, attempts: 30, sets: 100, coke: 1, equipment: 1 };
    const before = Math.floor(Date.now() / 1000);
    const { page } = await openPage(addressOf(q));
    await waitForResult(page);
    const seed = Number(await page.$eval('#seed-value', (e) => e.textContent));
    assert.ok(seed >= before && seed <= Math.floor(Date.now() / 1000) + 1, `seed ${seed}`);
    assert.equal(new URL(page.url()).searchParams.get('seed'), String(seed));
    const json = await page.$eval('#figures-json', (e) => e.textContent);
    assert.equal(json, runNative({ ...q, seed }, 'json'));
    await page.close();
  });
});

describe('a value out of range', () => {
  const good = { start: 0, target: 12, attempts: 1000, sets: 2000, coke: 1, equipment: 1, seed: 1 };
  // The field, its bad value, and the words that name its range.
  const BUY_ACCEPTS = 'LEVEL=PRICE、LEVELは目標未満で重複なし、PRICEは0～1000000000000の整数、'
    + '+0は--equipment-priceと同じ値';
  const cases = [
    ['start', '16', '0～15の整数'],
    ['start', 'abc', '0～15の整数'],
    ['target', '0', '1～16の整数'],
    ['attempts', '10001', '1～10000の整数'],
    ['attempts', '2.5', '1～10000の整数'],
    ['sets', '0.5', '1～9007199254740991の実数'],
    ['sets', '9007199254740992', '1～9007199254740991の実数'],
    ['sets', '0x1p4', '1～9007199254740991の実数'],
    ['coke', '2', '0（いいえ）か1（はい）'],
    ['equipment', '-1', '0（いいえ）か1（はい）'],
    ['budget-coke', '-1', '0～1000000000000の整数'],
    ['budget-equipment', '0', '1～1000000000の整数'],
    ['seed', '4294967296', '0～4294967295の整数'],
    ['coke-price', '-1', '0～1000000000000の整数'],
    ['equipment-price', '1.5', '0～1000000000000の整数'],
    ['buy', '12=100', BUY_ACCEPTS],
    ['buy', '3=', BUY_ACCEPTS],
    ['success-scale', '0', '0～100の実数、0は除く'],
    ['success-add', '100.5', '-100～100の実数'],
  ];
  for (const [field, value, range] of cases) {
    it(`${field}=${value} marks its field with the range and runs nothing`, async () => {
      const { page, problems } = await openPage(addressOf({ ...good, [field]: value }));
      await new Promise((done) => setTimeout(done, 300));
      const state = await page.evaluate((name) => ({
        invalid: document.getElementById(`field-${name}`).classList.contains('invalid'),
        shown: !document.getElementById(`${name}-range`).hidden,
        message: document.getElementById(`${name}-range`).textContent,
        describedBy: document.getElementById(name).getAttribute('aria-describedby'),
        ariaInvalid: document.getElementById(name).getAttribute('aria-invalid'),
        othersInvalid: document.querySelectorAll('.field.invalid').length - 1,
        simulated: !document.getElementById('simulation').hidden,
        progress: !document.getElementById('progress').hidden,
      }), field);
      assert.deepEqual(state, {
        invalid: true, shown: true, message: texts.pageInvalid.replace('%s', range),
        describedBy: `${field}-range`, ariaInvalid: 'true', othersInvalid: 0,
        simulated: false, progress: false,
      });
      assert.equal(page.workers().length, 0, 'no worker was started');
      // The exact figures still follow the valid question, and not an invalid one.
      const exactLines = await page.$$eval('#exact-report p', (lines) => lines.length);
      assert.equal(exactLines > 0, ['sets', 'coke', 'equipment', 'seed'].includes(field));
      assert.deepEqual(problems, []);
      await page.close();
    });
  }
});

describe('a machine pasted in', () => {
  // The level's chance out of its range: the file is refused on its line 3.
  const bad = SMALL_MACHINE.replace('success = 1.0', 'success = 2');
  it('shows a bad file\'s line under its field, tied to it, and the figures of a good one', async () => {
    const { page, problems } = await openPage('');
    // From the defaults, not from what another test kept.
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    const paste = (toml) => page.$eval('#rules', (area, value) => {
      area.value = value;
      area.dispatchEvent(new Event('input', { bubbles: true }));
    }, toml);
    await paste(bad);
    await page.waitForSelector('#field-rules.invalid');
    const run = spawnSync(native, ['--exact', '--start', '0', '--target', '2', '--attempts', '10',
      '--rules', rulesFile(bad, 'pasted.toml')], nativeOptions);
    assert.notEqual(run.status, 0);
    const line = new TextDecoder('shift_jis').decode(run.stderr).trim();
    const state = await page.evaluate(() => ({
      message: document.getElementById('rules-range').textContent,
      shown: !document.getElementById('rules-range').hidden,
      describedBy: document.getElementById('rules').getAttribute('aria-describedby'),
      ariaInvalid: document.getElementById('rules').getAttribute('aria-invalid'),
      exactLines: document.querySelectorAll('#exact-report p').length,
    }));
    assert.deepEqual(state, { message: line.replace('pasted.toml', texts.pageRulesPasted),
      shown: true, describedBy: 'rules-range', ariaInvalid: 'true', exactLines: 0 });

    // Mended, with a target the small machine reaches: its figures, and the field's error gone.
    await paste(SMALL_MACHINE);
    // The target left at 12 is past the small machine's top: the range said is the machine's.
    await page.waitForSelector('#field-target.invalid');
    const range = '1～2の整数';
    assert.equal(await page.$eval('#target-range', (p) => p.textContent),
      texts.pageInvalid.replace('%s', range));
    await page.$eval('#target', (input) => {
      input.value = '2';
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await page.waitForSelector('#field-rules:not(.invalid)');
    await page.waitForFunction(() => document.querySelector('#exact-report p')?.textContent.includes('small'));
    const q = { start: 0, target: 2, attempts: 1000, rules: SMALL_MACHINE };
    assert.equal(await reportLines(page, 'exact-report'), runNative(q, 'text').trimEnd());
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('a player\'s log pasted in', () => {
  // +8 keeps the piece on a failure: a destruction there is refused on the log's line 3.
  const bad = 'level,result\n8,success\n8,destroyed\n';
  const log = 'level,result\n7,success\n8,success\n8,failure\n8,failure\n10,destroyed\n10,success\n';
  it('shows a bad log\'s line under its field, the figures of a good one, and keeps it out of the address',
    async () => {
      const { page, problems } = await openPage('');
      await page.evaluate(() => localStorage.clear());
      await page.reload();
      await page.waitForSelector('body[data-ready]');
      const paste = (csv) => page.$eval('#log', (area, value) => {
        area.value = value;
        area.dispatchEvent(new Event('input', { bubbles: true }));
      }, csv);
      await paste(bad);
      await page.waitForSelector('#field-log.invalid');
      const run = spawnSync(native, ['--exact', '--start', '0', '--target', '12', '--attempts',
        '1000', '--log', rulesFile(bad, 'pasted.csv')], nativeOptions);
      assert.equal(run.status, 2);
      const line = new TextDecoder('shift_jis').decode(run.stderr).trim();
      assert.equal(await page.$eval('#log-range', (p) => p.textContent),
        line.replace('pasted.csv', texts.pageLogPasted));

      // Mended: --exact's report with the log's figures, and the field's error gone.
      await paste(log);
      await page.waitForSelector('#field-log:not(.invalid)');
      const heading = texts.logHeading.trim().replace('%lld', '6');
      await page.waitForFunction((h) => document.getElementById('exact-report').textContent.includes(h),
        {}, heading);
      const q = { start: 0, target: 12, attempts: 1000, log };
      assert.equal(await reportLines(page, 'exact-report'), runNative(q, 'text').trimEnd());

      // A pass puts the question in the address and the storage: the log goes in neither.
      await page.click('#run');
      await waitForResult(page);
      const kept = await page.evaluate(() => ({
        address: location.href,
        share: document.getElementById('share').href,
        stored: localStorage.getItem('enhance-sim.question'),
      }));
      for (const [where, value] of Object.entries(kept)) {
        assert.ok(value.includes('start'), `${where}: ${value}`);
        assert.ok(!value.includes('destroyed') && !/[?&#]log=|"log"/.test(value), `${where}: ${value}`);
      }
      assert.deepEqual(problems, []);
      await page.close();
    });
});

describe('a machine up to +30', () => {
  it('takes levels past the built-in top with the file pasted in, and gives --exact\'s figures',
    async () => {
      const { page, problems } = await openPage('');
      await page.evaluate(() => localStorage.clear());
      await page.reload();
      await page.waitForSelector('body[data-ready]');
      // In one edit: the levels are read on the machine the file settles, not the built-in one.
      await page.evaluate((values) => {
        for (const [name, value] of Object.entries(values)) document.getElementById(name).value = value;
        document.getElementById('rules').dispatchEvent(new Event('input', { bubbles: true }));
      }, { rules: TALL_MACHINE, start: '20', target: '25' });
      await page.waitForFunction(() => document.querySelector('#exact-report p')?.textContent.includes('tall'));
      assert.deepEqual(await page.$$eval('.field.invalid', (fields) => fields.map((f) => f.id)), []);
      const q = { start: 20, target: 25, attempts: 1000, rules: TALL_MACHINE };
      assert.equal(await page.$eval('#figures-json', (e) => e.textContent), runNative(q, 'json'));
      assert.deepEqual(problems, []);
      await page.close();
    });
});

describe('a shared address whose rules cannot be read', () => {
  // A real file's worth of TOML at most: 64 KB deflated, 256 KB inflated.
  const tooLarge = texts.pageRulesLinkTooLarge.replace('%d', '64').replace('%d', '256');
  const zendora = readFileSync(join(import.meta.dirname, '../../rules/zendora.toml'), 'utf8');
  // The built-in machine written out with notes, each line its own: some 310 KB, 125 KB
  // deflated, past both caps.
  const annotated = zendora + Array.from({ length: 16000 },
    (_, i) => `# ${i}: ${(i * 7919) % 10007} ${(i * 104729) % 65521}\n`).join('');
  const base = { start: 0, target: 12, attempts: 1000, 'budget-coke': 3000 };
  const fragment = (bytes) => `#rules=${Buffer.from(bytes).toString('base64url')}`;
  const cases = [
    // 32 MB of one letter, some 32 KB deflated: stopped once 256 KB are inflated.
    ['a deflate bomb', addressOf({ ...base, rules: 'a'.repeat(32 << 20) }), tooLarge],
    // 80 MB, some 80 KB deflated: past the deflated cap, not inflated at all.
    ['a bomb past the deflated cap', addressOf({ ...base, rules: 'a'.repeat(80 << 20) }), tooLarge],
    ['an oversized real file', addressOf({ ...base, rules: annotated }), tooLarge],
    ['a truncated stream', addressOf(base) +
      fragment(deflateRawSync(zendora).subarray(0, 200)), texts.pageRulesLinkBroken],
    ['bad base64', `${addressOf(base)}#rules=not*base64!`, texts.pageRulesLinkBroken],
  ];
  for (const [name, address, message] of cases) {
    it(`${name}: says so, leaves the form working and axe-clean, and answers the next question`,
      async () => {
        const { page, problems } = await openPage(address, { width: 375, height: 800 });
        await page.waitForSelector('#address-note:not([hidden])');
        const answered = await Promise.race([page.evaluate(() => true),
          new Promise((done) => setTimeout(() => done(false), 1000))]);
        assert.ok(answered, 'the tab answers an evaluation within a second');
        const state = await page.evaluate(() => ({
          note: document.getElementById('address-note').textContent,
          rules: document.getElementById('rules').value,
          target: document.getElementById('target').value,
        }));
        assert.deepEqual(state, { note: message, rules: '', target: '12' });
        assert.deepEqual(await axeViolations(page), []);

        // The next question, on the built-in machine: --exact's figures.
        await page.$eval('#target', (input) => { input.value = ''; });
        await page.type('#target', '9');
        const q = { ...base, target: 9 };
        const figures = JSON.parse(runNative(q, 'json'));
        const chance = `${(figures.exact.success_probability * 100).toFixed(4)}%`;
        await page.waitForFunction((c) => document.querySelector('#answer strong')?.textContent === c,
          {}, chance);
        assert.equal(await page.$eval('#figures-json', (e) => e.textContent), runNative(q, 'json'));
        assert.deepEqual(problems, []);
        await page.close();
      });
  }
});

describe('an event\'s bonus that leaves a level no chance', () => {
  it('shows the command line\'s line under the bonus field, and runs nothing', async () => {
    const q = { start: 0, target: 2, attempts: 10, sets: 100, seed: 1, rules: SMALL_MACHINE,
      'success-add': -60 };
    const { page, problems } = await openPage(addressOf(q));
    await page.waitForSelector('#field-success-add.invalid');
    const run = spawnSync(native, ['--exact', '--start', '0', '--target', '2', '--attempts', '10',
      '--rules', rulesFile(SMALL_MACHINE), '--success-add', '-60'], nativeOptions);
    assert.equal(run.status, 2);
    const line = new TextDecoder('shift_jis').decode(run.stderr).split('\n')[0];
    assert.equal(await page.$eval('#success-add-range', (e) => e.textContent), line);
    assert.equal(await page.$eval('#success-add', (e) => e.getAttribute('aria-describedby')),
      'success-add-range');
    assert.equal(page.workers().length, 0, 'no worker was started');
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('a machine whose coke a set could pass the tally', () => {
  it('refuses the pass with the command line\'s line', async () => {
    const dear = SMALL_MACHINE.replace(/coke = \d+/g, 'coke = 1000000');
    const q = { start: 0, target: 2, attempts: 10000, sets: 10, coke: 1, equipment: 0, seed: 1,
      rules: dear };
    const { page, problems } = await openPage(addressOf(q));
    await page.waitForFunction(() => !document.getElementById('run').disabled &&
      document.getElementById('progress-text').textContent !== '');
    const run = spawnSync(native, ['--rules', rulesFile(dear), '--start', '0', '--target', '2',
      '--attempts', '10000', '--sets', '10', '--coke'], nativeOptions);
    const line = new TextDecoder('shift_jis').decode(run.stderr).split('\n')[0];
    assert.equal(await page.$eval('#progress-text', (e) => e.textContent), line);
    assert.equal(await page.$eval('#simulation', (e) => e.hidden), true);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('Stop', () => {
  it('ends a long pass, and the page runs the next one', async () => {
    const long = { start: 0, target: 16, attempts: 10000, sets: 1e12, coke: 1, equipment: 1, seed: 5 };
    const { page, problems } = await openPage(addressOf(long));
    await page.waitForFunction(() => document.getElementById('progress').value > 0);
    await page.click('#stop');
    await page.waitForFunction(() => !document.getElementById('run').disabled, { timeout: 5000 });
    const state = await page.evaluate(() => ({
      stopDisabled: document.getElementById('stop').disabled,
      progressHidden: document.getElementById('progress').hidden,
      status: document.getElementById('progress-text').textContent,
      simulated: !document.getElementById('simulation').hidden,
    }));
    assert.deepEqual({ ...state, status: state.status.startsWith('止めました') },
      { stopDisabled: true, progressHidden: true, status: true, simulated: false });

    const short = { ...long, attempts: 500, sets: 700 };
    for (const name of ['attempts', 'sets']) await typeInto(page, name, String(short[name]));
    await page.click('#run');
    await waitForResult(page);
    assert.equal(await page.$eval('#figures-json', (e) => e.textContent), runNative(short, 'json'));
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('Stop at the last moment', () => {
  // A pass of one slice: Stop, pressed twice, reaches the worker only after its last slice, so
  // the pass ends whole. No timer left behind may end the next pass, which runs longer than the
  // stop's grace.
  it('pressed twice during the last slice leaves the next pass whole', async () => {
    const quick = { start: 0, target: 10, attempts: 300, sets: 50, coke: 1, equipment: 1, seed: 11 };
    const { page, problems } = await openPage(addressOf(quick));
    await waitForResult(page);
    await page.evaluate(() => {
      document.getElementById('run').click();
      document.getElementById('stop').click();
      document.getElementById('stop').click();
    });
    const stopped = Date.now();
    await page.waitForFunction(() => !document.getElementById('run').disabled, { timeout: 10000 });
    const next = { start: 0, target: 16, attempts: 10000, sets: 4000, coke: 1, equipment: 1, seed: 12 };
    await page.evaluate((q) => {
      for (const [name, value] of Object.entries(q)) {
        const input = document.getElementById(name);
        if (input.type === 'checkbox') input.checked = value === 1;
        else input.value = String(value);
      }
      document.getElementById('run').click();
    }, next);
    await page.waitForFunction(() => !document.getElementById('run').disabled, { timeout: 120000 });
    // Past the stop's grace: a stray timer would have ended a worker and said so by now.
    await new Promise((done) => setTimeout(done, Math.max(0, stopped + 2500 - Date.now())));
    assert.equal(await page.$eval('#progress-text', (e) => e.textContent), '');
    assert.equal(await page.$eval('#figures-json', (e) => e.textContent), runNative(next, 'json'));
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('the live region', () => {
  it('speaks at the start, at every tenth and at the end, not at every slice', async () => {
    const { page } = await openPage('');
    await page.evaluate(() => {
      window.spoken = [];
      new MutationObserver((records) => {
        for (const record of records)
          for (const node of record.addedNodes) window.spoken.push(node.textContent);
      })
        .observe(document.getElementById('announce'), { childList: true, characterData: true, subtree: true });
    });
    const q = { start: 0, target: 16, attempts: 10000, sets: 3000 };
    await page.evaluate((values) => {
      for (const [name, value] of Object.entries(values)) document.getElementById(name).value = String(value);
      document.getElementById('run').click();
    }, q);
    await waitForResult(page);
    const spoken = await page.evaluate(() => window.spoken);
    const slices = await page.evaluate(() => Number(document.getElementById('simulation').dataset.passMs) / 40);
    assert.equal(spoken[0], texts.pageStarted);
    assert.equal(spoken.at(-1), texts.pageFinished);
    const steps = spoken.slice(1, -1);
    assert.ok(steps.length <= 9, `${steps.length} steps`);
    for (const step of steps) assert.match(step, /^\d0%まで進みました$/);
    assert.ok(slices < 12 || steps.length >= 1, 'a pass of many slices speaks of its progress');
    assert.equal(await page.$eval('#progress', (e) => e.getAttribute('aria-label')), texts.pageProgressLabel);
    await page.close();
  });
});

describe('kept between visits', () => {
  it('restores the last question unless the address names one, which is kept in turn', async () => {
    const { page } = await openPage('');
    await page.$eval('#target', (input) => { input.value = ''; });
    await page.type('#target', '9');
    await typeInto(page, 'budget-coke', '1500');
    await page.waitForFunction(() => localStorage.getItem('enhance-sim.question')?.includes('1500'));
    await page.goto(site.server.url);
    await page.waitForSelector('body[data-ready]');
    assert.deepEqual(await page.evaluate(() => [document.getElementById('target').value,
      document.getElementById('budget-coke').value]), ['9', '1500']);
    await page.goto(site.server.url + addressOf({ start: 0, target: 7, attempts: 20, sets: 10, seed: 1,
      rules: TALL_MACHINE }));
    await page.waitForSelector('body[data-ready]');
    assert.deepEqual(await page.evaluate(() => [document.getElementById('target').value,
      document.getElementById('budget-coke').value]), ['7', '']);
    // Back the next day with no address: the shared question, its machine included, not the one
    // typed before it.
    await page.goto(site.server.url);
    await page.waitForSelector('body[data-ready]');
    assert.deepEqual(await page.evaluate(() => [document.getElementById('target').value,
      document.getElementById('attempts').value, document.getElementById('rules').value]),
    ['7', '20', TALL_MACHINE.trimEnd()]);
    await page.close();
  });

  it('updates the exact figures and the budget\'s answer as the player types', async () => {
    const { page } = await openPage('');
    // From the defaults, not from what another test kept.
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await page.waitForSelector('body[data-ready]');
    await typeInto(page, 'budget-coke', '2000');
    await page.waitForFunction(() => document.querySelectorAll('#answer strong').length === 2);
    const shown = await page.$$eval('#answer strong', (values) => values.map((v) => v.textContent));
    const q = { start: 0, target: 12, attempts: 1000, 'budget-coke': 2000 };
    const figures = JSON.parse(runNative(q, 'json'));
    assert.deepEqual(shown, [figures.exact.success_probability, figures.exact.until_reached.chance_within_coke]
      .map((share) => `${(share * 100).toFixed(4)}%`));
    await page.close();
  });
});

describe('a browser without WebAssembly SIMD', () => {
  // V8 runs WebAssembly SIMD only with SSE4.1: without it, the page's probe fails, and the
  // worker loads no kernel.
  it('runs the pass in the scalar form, with the command line\'s figures', async () => {
    const browser = await launchBrowser(['--js-flags=--no-enable-sse4-1']);
    try {
      const q = { start: 0, target: 12, attempts: 1000, sets: 500, coke: 1, equipment: 1, seed: 31 };
      const { page, problems } = await openAt(browser, site.server, addressOf(q));
      await waitForResult(page);
      assert.equal(await page.$eval('body', (b) => b.dataset.passModule), 'scalar');
      assert.equal(await page.$eval('#figures-json', (e) => e.textContent), runNative(q, 'json'));
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  });
});

describe('weight and speed', () => {
  // What a phone pays to fetch the whole folder: every file compressed as a web server sends it,
  // under 330 KB; and a bound on the folder itself.
  it('the published folder is under 330 KB to transfer and 700 KB uncompressed', () => {
    const files = readdirSync(siteDir).map((file) => readFileSync(join(siteDir, file)));
    const total = files.reduce((sum, bytes) => sum + bytes.length, 0);
    const sent = files.reduce((sum, bytes) => sum + gzipSync(bytes, { level: 6 }).length, 0);
    assert.ok(sent <= 330 * 1024, `${sent} bytes compressed`);
    assert.ok(total <= 700 * 1024, `${total} bytes`);
  });

  it('shows the first exact figure within a second of navigation, cache off', async () => {
    const page = await site.browser.newPage();
    await page.setCacheEnabled(false);
    await page.setBypassServiceWorker(true);
    await page.goto(site.server.url);
    await page.waitForSelector('body[data-first-figure-ms]');
    const ms = Number(await page.$eval('body', (b) => b.dataset.firstFigureMs));
    assert.ok(ms < 1000, `${ms} ms`);
    await page.close();
  });
});

describe('the answer first', () => {
  const q = { start: 0, target: 12, attempts: 1000, 'budget-coke': 3000 };
  it('on a phone: the exact chance on the first screen, the other questions folded', async () => {
    const { page, problems } = await openPage(addressOf(q), { width: 375, height: 800 });
    const chance = `${(JSON.parse(runNative(q, 'json')).exact.success_probability * 100).toFixed(4)}%`;
    await page.waitForFunction((c) => document.querySelector('#answer strong')?.textContent === c,
      {}, chance);
    const shown = await page.evaluate(() => {
      const box = document.querySelector('#answer strong').getBoundingClientRect();
      return {
        scrolled: window.scrollY,
        within: box.top >= 0 && box.bottom <= innerHeight && box.left >= 0 && box.right <= innerWidth,
        leadFields: [...document.querySelectorAll('#lead input')].map((input) => input.id),
        unfolded: document.querySelectorAll('details.group[open]').length,
        groups: document.querySelectorAll('details.group').length,
        // The budget given, in its group's summary.
        summaries: [...document.querySelectorAll('.group-values')].filter((s) => s.textContent.includes('3000')).length,
      };
    });
    assert.deepEqual(shown, { scrolled: 0, within: true, leadFields: ['start', 'target', 'attempts'],
      unfolded: 0, groups: 5, summaries: 1 });
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('on a desktop: the answer beside the form\'s fields', async () => {
    const { page } = await openPage(addressOf(q), { width: 1280, height: 800 });
    await page.waitForSelector('#answer:not([hidden])');
    const [lead, answer] = await page.evaluate(() => ['lead', 'answer'].map((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return { left: box.left, right: box.right, top: box.top };
    }));
    assert.ok(answer.left >= lead.right, `answer from ${answer.left}, fields to ${lead.right}`);
    assert.ok(Math.abs(answer.top - lead.top) < 40, `answer at ${answer.top}, fields at ${lead.top}`);
    await page.close();
  });
});

describe('the page at a desktop\'s and a phone\'s width', () => {
  // The budgets add the longest legend lines.
  const q = { start: 0, target: 12, attempts: 1000, sets: 2000, coke: 1, equipment: 1, seed: 123,
    'budget-coke': 250000, 'budget-equipment': 1000 };
  for (const [name, width] of [['desktop', 1280], ['phone', 375]]) {
    it(`${name} (${width} px): charts drawn, nothing clipped, not blank`, async () => {
      const { page } = await openPage(addressOf(q), { width, height: 800 });
      await waitForResult(page);
      const layout = await page.evaluate(() => {
        const viewport = document.documentElement.clientWidth;
        const clipped = [];
        // The live region is kept off screen on purpose, for screen readers alone.
        for (const element of document.querySelectorAll('main *:not(.visually-hidden)')) {
          const box = element.getBoundingClientRect();
          if (box.width === 0 && box.height === 0) continue;  // not displayed
          const outside = box.left < -0.5 || box.right > viewport + 0.5;
          const svgPart = element instanceof SVGElement && !(element instanceof SVGSVGElement);
          const overflows = !svgPart && element.scrollWidth > element.clientWidth + 1 &&
            getComputedStyle(element).overflowX !== 'visible';
          const textOverflows = !svgPart && element.children.length === 0 &&
            element.scrollWidth > element.clientWidth + 1 && element.clientWidth > 0;
          if (outside || overflows || textOverflows)
            clipped.push(`${element.tagName}#${element.id}.${element.className?.baseVal ?? element.className}`);
        }
        const charts = [...document.querySelectorAll('#charts figure:not([hidden]) svg.chart')]
          .map((svg) => {
            const box = svg.getBoundingClientRect();
            // Its text's size as shown: drawn for its width, not scaled down.
            const scale = box.width / svg.viewBox.baseVal.width;
            const smallest = Math.min(...[...svg.querySelectorAll('text')]
              .map((t) => parseFloat(getComputedStyle(t).fontSize) * scale));
            // Text that runs past the chart's right edge, as drawn.
            const pastEdge = [...svg.querySelectorAll('text')]
              .filter((t) => t.getBoundingClientRect().right > box.right + 0.5)
              .map((t) => t.textContent);
            return {
              id: svg.id,
              fits: box.width > 200 && box.width <= viewport && box.height > 100,
              marks: svg.querySelectorAll('path, rect, circle, line').length,
              smallest,
              pastEdge,
            };
          });
        const ids = [...document.querySelectorAll('[id]')].map((element) => element.id);
        const repeatedIds = ids.filter((id, i) => ids.indexOf(id) !== i);
        return { pageWider: document.documentElement.scrollWidth > viewport, clipped, charts,
          repeatedIds };
      });
      assert.equal(layout.pageWider, false);
      assert.deepEqual(layout.repeatedIds, [], 'every id names one element');
      assert.deepEqual(layout.clipped, []);
      assert.deepEqual(layout.charts.map((chart) => chart.id),
        ['chance-chart', 'coke-chart', 'equipment-chart', 'keep-coke-chart', 'keep-pieces-chart']);
      for (const chart of layout.charts) {
        assert.ok(chart.fits, `${chart.id} is drawn at a readable size`);
        assert.ok(chart.marks > 10, `${chart.id} has its marks (${chart.marks})`);
        assert.ok(chart.smallest >= 11, `${chart.id}'s smallest text is ${chart.smallest} px`);
        assert.deepEqual(chart.pastEdge, [], `${chart.id}'s text within its width`);
      }
      const curve = await page.$eval('#chance-chart path.chance-curve', (p) => p.getAttribute('d'));
      assert.ok(curve.split('L').length > 100, 'the chance curve runs through its points');

      const png = await page.screenshot({ fullPage: true });
      mkdirSync(shotsDir, { recursive: true });
      writeFileSync(join(shotsDir, `${name}.png`), png);
      // Read back in the page: many colours, and much of it not the background.
      const pixels = await page.evaluate(async (data) => {
        const image = new Image();
        image.src = `data:image/png;base64,${data}`;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const rgba = context.getImageData(0, 0, image.width, image.height).data;
        const colours = new Set();
        let background = 0;
        for (let i = 0; i < rgba.length; i += 4) {
          colours.add((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
          if (rgba[i] === 0xf5 && rgba[i + 1] === 0xf6 && rgba[i + 2] === 0xf8) ++background;
        }
        return { width: image.width, colours: colours.size, background: background / (rgba.length / 4) };
      }, Buffer.from(png).toString('base64'));
      assert.equal(pixels.width, width);
      assert.ok(pixels.colours > 50, `${pixels.colours} colours`);
      assert.ok(pixels.background < 0.6, `${(pixels.background * 100).toFixed(0)}% background`);
      await page.close();
    });
  }
});
