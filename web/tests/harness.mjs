// What the browser tests and the speed measurement share: the built page served on 127.0.0.1 and
// a headless Chromium that fetches nothing else.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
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
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'enhance-web-'));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: 'shell',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}
