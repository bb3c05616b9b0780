// What the browser tests and the speed measurement share: the built page served on 127.0.0.1 and
// a headless Chromium that fetches nothing else.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { deflateRawSync } from 'node:zlib';
import { after, before } from 'node:test';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

export const siteDir = resolve(process.env.ENHANCE_WEB_SITE || join(import.meta.dirname, '../../build-web/site'));

// python3's static server on a port the system picks; it names the port on its first line.
export async function serveSite() {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
    '--directory', siteDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  // Whatever way this process ends, the server goes with it.
  const killServer = () => server.kill();
  process.on('exit', killServer);
  const port = await new Promise((resolvePort, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match) resolvePort(Number(match[1]));
    });
    server.on('exit', (code) => reject(new Error(`http.server exited with ${code}`)));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((done) => {
      process.off('exit', killServer);
      if (server.exitCode !== null || server.signalCode !== null) return done();
      server.once('exit', done);
      server.kill();
    }),
  };
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const candidate of ['/usr/bin/chromium-headless-shell', '/usr/bin/chromium'])
    if (existsSync(candidate)) return candidate;
  const listed = execFileSync('dpkg', ['-L', 'chromium-headless-shell'], { encoding: 'utf8' });
  return listed.split('\n').find((line) => /\/bin\/chromium-headless-shell$/.test(line));
}

// A fresh profile each time, and none of the browser's own traffic.
// `extraArgs`: more of Chromium's switches.
export async function launchBrowser(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), 'enhance-web-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: 'shell',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, ...extraArgs],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The program's texts by name in 'ja' or 'en', read from texts.inc itself: what the page should
// show, found without the page's help.
export function programTexts(language = 'ja') {
  const source = readFileSync(join(import.meta.dirname, '../../simulator/texts/texts.inc'), 'utf8');
  const literals = '((?:"(?:[^"\\\\]|\\\\.)*"\\s*)+)';
  const entry = new RegExp(`^TEXT\\((\\w+),\\s*${literals},\\s*${literals}\\)`, 'gm');
  const texts = {};
  for (const match of source.matchAll(entry)) {
    texts[match[1]] = [...match[language === 'en' ? 3 : 2].matchAll(/"((?:[^"\\]|\\.)*)"/g)]
      .map((literal) => literal[1].replace(/\\n/g, '\n').replace(/\\"/g, '"').replace(/\\\\/g, '\\'))
      .join('');
  }
  return texts;
}

// Opens the page at the address and waits for its form; every error and every request off the
// local server is collected in `problems`. `browser` may be a browser context, with storage of its
// own. The browser's languages are a Japanese player's unless told.
export async function openPage(browser, server, address, viewport = { width: 1280, height: 900 },
  languages = ['ja-JP', 'ja']) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(Navigator.prototype, 'languages', { get: () => list });
  }, languages);
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));
  page.on('request', (request) => {
    if (!request.url().startsWith(server.url)) problems.push(`fetched: ${request.url()}`);
  });
  await page.setViewport(viewport);
  await page.goto(server.url + address);
  await page.waitForSelector('body[data-ready]');
  return { page, problems };
}

// The page's address for a question, as the page writes one: a list (--buy) repeats its
// parameter, and a rules file's TOML goes in the fragment, raw deflate in base64url. Node's zlib
// makes it here, not the browser's CompressionStream the page uses.
export function addressOf(q) {
  const query = new URLSearchParams();
  let fragment = '';
  for (const [name, value] of Object.entries(q)) {
    if (name === 'rules') fragment = `#rules=${deflateRawSync(value).toString('base64url')}`;
    else for (const item of [].concat(value)) query.append(name, String(item));
  }
  return `?${query}${fragment}`;
}

// The site served and a browser launched before a test file's tests, both closed after them.
export function useSiteAndBrowser() {
  const site = { server: null, browser: null };
  before(async () => {
    site.server = await serveSite();
    site.browser = await launchBrowser();
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.close();
  });
  return site;
}

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// axe-core's violations on the page as it is, one line each: the rule and where.
export async function axeViolations(page) {
  await page.addScriptTag({ path: axePath });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// Types the text in place of a field's as a player would: its folded group opened first, by
// its heading (before the field is emptied, which the page could refuse and unfold itself).
export async function typeInto(page, id, text) {
  const folded = await page.$eval(`#${id}`, (field) => {
    const group = field.closest('details');
    return group && !group.open ? group.id : '';
  });
  if (folded) await page.click(`#${folded} > summary`);
  await page.$eval(`#${id}`, (input) => { input.value = ''; });
  await page.type(`#${id}`, text);
}
