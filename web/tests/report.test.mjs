// The HTML report of a priced question with both budgets, in a real browser: its three tables
// (both budgets, every start, the cheapest plan) show the command line's own JSON figures, and
// at a phone's width and a desktop's nothing runs past the page's edge.
//   ENHANCE_SIM=build/simulator/enhance-sim node --test web/tests/report.test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, programTexts } from './harness.mjs';

const native = resolve(process.env.ENHANCE_SIM || join(import.meta.dirname, '../../build/simulator/enhance-sim'));

// A +9 piece for 1,000 is cheaper than making one: the plan buys it below +5 and after a loss.
const question = ['--exact', '--start', '0', '--target', '12', '--attempts', '100',
  '--budget-coke', '3000', '--budget-equipment', '4', '--coke-price', '10',
  '--equipment-price', '5000', '--buy', '9=1000'];

const folder = mkdtempSync(join(tmpdir(), 'enhance-report-'));
const reportFile = join(folder, 'report.html');
const exact = JSON.parse(execFileSync(native, [...question, '--format', 'json'], { encoding: 'utf8' })).exact;
execFileSync(native, [...question, '--report', reportFile]);
const texts = programTexts();

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => {
  await browser?.close();
  rmSync(folder, { recursive: true, force: true });
});

// Every row of the three tables, by id: its header and cells as text, and how far right the
// table reaches; and whether the page scrolls sideways.
async function reportAt(width) {
  const page = await browser.newPage();
  await page.setViewport({ width, height: 900 });
  await page.goto('file://' + reportFile);
  const seen = await page.evaluate(() => {
    const tables = {};
    for (const id of ['keep-within-both', 'from-each-start', 'cheapest-plan']) {
      const table = document.getElementById(id);
      if (!table) continue;
      const rows = {};
      for (const row of table.querySelectorAll('tr[id]'))
        rows[row.id] = [...row.cells].map((cell) => cell.textContent);
      const box = table.getBoundingClientRect();
      tables[id] = { rows, right: box.right, height: box.height };
    }
    const root = document.documentElement;
    return { tables, scrollWidth: root.scrollWidth, clientWidth: root.clientWidth };
  });
  await page.close();
  return seen;
}

// The report prints 4 decimals (of a percentage, for a chance): within half of the last one.
function assertShown(text, value, what, scale = 1) {
  const shown = Number.parseFloat(text.replace(/,/g, ''));
  assert.ok(Math.abs(shown - value * scale) <= 0.5e-4 * (1 + 1e-9), `${what}: ${text} for ${value}`);
}

for (const width of [375, 1280]) {
  test(`the report's tables show the JSON's figures at ${width} px`, async () => {
    const { tables, scrollWidth, clientWidth } = await reportAt(width);
    assert.ok(scrollWidth <= clientWidth, `the page scrolls sideways: ${scrollWidth} > ${clientWidth}`);
    for (const [id, table] of Object.entries(tables)) {
      assert.ok(table.height > 0, `${id} is not shown`);
      assert.ok(table.right <= clientWidth, `${id} runs past the page: ${table.right}`);
    }

    // Both budgets: the player's 4 pieces last, and fewer pieces never a better chance.
    const both = tables['keep-within-both'].rows;
    assert.deepEqual(Object.keys(both), [1, 2, 3, 4].map((n) => `keep-within-both-${n}`));
    assertShown(both['keep-within-both-4'][1], exact.until_reached.chance_within_both,
      'within both', 100);
    const chances = Object.values(both).map((cells) => Number.parseFloat(cells[1]));
    assert.deepEqual(chances, [...chances].sort((a, b) => a - b));

    // Every start from +0 to +11, four means each.
    const starts = tables['from-each-start'].rows;
    assert.equal(Object.keys(starts).length, exact.from_each_start.length);
    for (const row of exact.from_each_start) {
      const cells = starts[`from-start-${row.start}`];
      assert.ok(cells, `no row for +${row.start}`);
      ['attempts_mean', 'coke_mean', 'equipment_mean', 'cost_mean'].forEach((key, i) =>
        assertShown(cells[i + 1], row[key], `+${row.start} ${key}`));
    }

    // The plan: each level's choice and each loss's, and its cost beside the default plan's.
    const plan = tables['cheapest-plan'].rows;
    const choice = (buy, goOn) => (buy === null ? goOn : texts.planCellBuy.replace('%d', buy));
    for (const { level, buy } of exact.plan.at_level)
      assert.equal(plan[`plan-at-${level}`]?.[1], choice(buy, texts.planCellGoOn), `at +${level}`);
    for (const { level, buy } of exact.plan.after_loss)
      assert.equal(plan[`plan-after-loss-${level}`]?.[1], choice(buy, texts.planCellNext),
        `after a loss at +${level}`);
    assert.ok(exact.plan.at_level.some(({ buy }) => buy !== null), 'the plan buys nothing');
    assertShown(plan['plan-cost-mean'][1], exact.plan.cost_mean, 'plan cost');
    assertShown(plan['plan-default-cost-mean'][1], exact.plan.default_cost_mean, 'default cost');
  });
}
