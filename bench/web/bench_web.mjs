// bench_web (make bench-web): the browser build's figures beside their goals, in one run on one machine.
//   - frame cost of the fully built level with 150 customers in the page against the same program natively
//     (bench/web/frame_cost.cpp; goal: within 2x of native);
//   - the page's first drawn frame after navigation from a local server, with an empty cache (goal: 3 s);
//   - the download: wasm + data compressed as a server would send them (goal: under 8 MB).
import {execFileSync} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {brotliCompressSync, gzipSync, constants as zlib} from 'node:zlib';

import {BUILD, ROOT, openBrowser, openPhonePage, waitForPublished} from '../../tests/web/browser.mjs';

const GOALS = {ratio: 2.0, firstFrameMs: 3000, downloadMB: 8.0};
const LOADS = 3;

function nativeFrameCost() {
  return JSON.parse(execFileSync(join(ROOT, 'build', 'bench', 'frame_cost'), ['150'], {encoding: 'utf8'}));
}

async function pageFrameCost(browser, url) {
  const page = await browser.newPage();
  await page.goto(url + 'bench/frame_cost.html');
  await page.waitForFunction(() => window.frameCost !== undefined, {timeout: 900000, polling: 500});
  const result = await page.evaluate(() => window.frameCost);
  await page.close();
  if (result.error) throw new Error('frame_cost in the page: ' + result.error);
  return result;
}

/// Milliseconds from the start of navigation to the first frame the game drew, in a fresh browser context
/// (nothing cached, no service worker yet).
async function firstFrameMs(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await openPhonePage(context, url + '?new=1');
    const first = await waitForPublished(page, 'firstFrame', 120000);
    return first.ms;
  } finally {
    await context.close();
  }
}

function downloadSizes() {
  const files = ['toyshop.wasm', 'toyshop.data', 'toyshop.js', 'index.html'];
  const out = {};
  for (const f of files) {
    const bytes = readFileSync(join(BUILD, f));
    out[f] = {raw: bytes.length, gzip: gzipSync(bytes, {level: 9}).length,
              brotli: brotliCompressSync(bytes, {params: {[zlib.BROTLI_PARAM_QUALITY]: 11}}).length};
  }
  return out;
}

const mb = (n) => (n / 1048576).toFixed(2);
const session = await openBrowser();
try {
  const native = nativeFrameCost();
  const web = await pageFrameCost(session.browser, session.url);
  const loads = [];
  for (let i = 0; i < LOADS; i++) loads.push(await firstFrameMs(session.browser, session.url));
  loads.sort((a, b) => a - b);
  const sizes = downloadSizes();
  const gz = sizes['toyshop.wasm'].gzip + sizes['toyshop.data'].gzip;
  const br = sizes['toyshop.wasm'].brotli + sizes['toyshop.data'].brotli;
  const ratio = web.frameMs / native.frameMs;
  const rows = [
    ['frame, 150 customers, native', `${native.frameMs.toFixed(3)} ms (${native.customers} customers)`, ''],
    ['frame, 150 customers, browser', `${web.frameMs.toFixed(3)} ms (${web.customers} customers)`, ''],
    ['browser / native', `${ratio.toFixed(2)}x`, `<= ${GOALS.ratio}x ${ratio <= GOALS.ratio ? 'ok' : 'OVER'}`],
    ['first frame (median of ' + LOADS + ')', `${loads[LOADS >> 1].toFixed(0)} ms (${loads.map((v) => v.toFixed(0)).join(', ')})`,
     `<= ${GOALS.firstFrameMs} ms ${loads[LOADS >> 1] <= GOALS.firstFrameMs ? 'ok' : 'OVER'}`],
    ['wasm + data, gzip -9', `${mb(gz)} MB (raw ${mb(sizes['toyshop.wasm'].raw + sizes['toyshop.data'].raw)} MB)`,
     `< ${GOALS.downloadMB} MB ${gz / 1048576 < GOALS.downloadMB ? 'ok' : 'OVER'}`],
    ['wasm + data, brotli', `${mb(br)} MB`, ''],
    ['toyshop.js, gzip -9', `${(sizes['toyshop.js'].gzip / 1024).toFixed(0)} KB`, ''],
  ];
  console.log('\nbench_web');
  for (const [what, figure, goal] of rows) console.log(`  ${what.padEnd(34)} ${figure.padEnd(44)} ${goal}`);
} finally {
  await session.close();
}
