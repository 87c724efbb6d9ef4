// What the browser tests and the page benchmark share: the page served from build-web on a free local port,
// and Debian's Chromium, headless with WebGL 2 on its software renderer, at a phone's size.
import assert from 'node:assert/strict';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {serve} from '../../web/serve.mjs';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const BUILD = join(ROOT, 'build-web');
// `make web-npm` installs the packages of tests/web/package-lock.json there.
const require = createRequire(join(BUILD, 'npm', 'package.json'));
const puppeteer = require('puppeteer-core');

/// A phone held upright: 390 × 844 CSS pixels at a device pixel ratio of 3.
export const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

/// The Chromium on PATH (or $CHROMIUM).
export function chromiumPath() {
  const candidates = [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'].filter(Boolean);
  const found = candidates.find((p) => existsSync(p));
  if (!found) throw new Error('no Chromium found (make web installs Debian\'s chromium; or set CHROMIUM)');
  return found;
}

/// Starts the server and the browser with a fresh profile; `close()` ends both and removes the profile.
export async function openBrowser() {
  if (!existsSync(join(BUILD, 'toyshop.wasm'))) throw new Error('build-web/toyshop.wasm is missing: run make web');
  const {server, url} = await serve(BUILD, {port: 0, quiet: true});
  const profile = mkdtempSync(join(tmpdir(), 'toyshop-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-quic', '--disable-default-apps', '--mute-audio', '--autoplay-policy=user-gesture-required'];
  // Chromium will not start as root with its sandbox; the project's users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, userDataDir: profile,
                                          args, defaultViewport: null, protocolTimeout: 600000});
  let serving = true;
  const stopServer = () => {
    if (!serving) return Promise.resolve();
    serving = false;
    const stopped = new Promise((done) => server.close(done));
    server.closeAllConnections();
    return stopped;
  };
  return {
    browser, url,
    /// The network goes away: the server stops and drops the connections it kept open.
    stopServer,
    async close() {
      await browser.close().catch(() => {});
      await stopServer();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

/// A tab at a phone's size on `address` (in `browser`, or in one of its contexts), with the game's console
/// lines kept in `page.lines`.
export async function openPhonePage(browser, address) {
  const page = await browser.newPage();
  const owner = typeof browser.browser === 'function' ? browser.browser() : browser;
  await page.emulate({viewport: PHONE, userAgent: await owner.userAgent()});
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('page error: ' + e.message));
  await page.goto(address, {waitUntil: 'load'});
  return page;
}

/// Waits until window.toyshop[name] is set (or the game published an error); returns it.
export async function waitForPublished(page, name, timeoutMs) {
  const handle = await page.waitForFunction(
      (n) => window.toyshop && (window.toyshop[n] !== undefined || window.toyshop.error !== undefined),
      {timeout: timeoutMs, polling: 100}, name);
  await handle.dispose();
  const published = await page.evaluate(() => window.toyshop);
  if (published.error !== undefined) throw new Error('the game failed: ' + published.error + '\n' + page.lines.join('\n'));
  return published[name];
}

/// What the game shows a test (web/web_app.cpp, Sight).
export async function sight(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('toyshop_sight', 'string', [], [])));
}

/// With the page stepped (?stepped=1): moves the game `frames` fixed frames on, drawing the picture after
/// them when `draw`, once the page has had every touch event the test sent (`page.touchesSent`); returns
/// what the game shows then.
export async function step(page, frames, draw = false) {
  const s = JSON.parse(await page.evaluate(
      (f, d) => Module.ccall('toyshop_step', 'string', ['number', 'number'], [f, d ? 1 : 0]), frames, draw));
  // The browser may add events of its own (a finger's move as another comes down), never lose ours.
  assert.ok(s.touchEvents >= (page.touchesSent || 0),
            `the page had every touch event before the game moved on (${s.touchEvents} of ${page.touchesSent})`);
  return s;
}

/// Loads `address` (stepped) and steps the game on until the loading screen has gone and the shop is on
/// screen; returns what the game shows then.
export async function enterShop(page, address) {
  page.touchesSent = 0;
  await page.goto(address, {waitUntil: 'load'});
  assert.equal(await waitForPublished(page, 'started', 60000), 'stepped');
  let s = await step(page, 1);
  for (let frames = 0; s.loading || !s.player || s.goal === 'None'; frames += 6) {
    assert.ok(frames < 60 * 60, `the shop never showed (${JSON.stringify(s)})`);
    s = await step(page, 6);
  }
  return s;
}
