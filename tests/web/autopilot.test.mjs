// The autopilot plays a few simulated minutes in the page, stepped (?stepped=1) ten simulated seconds a call
// and drawing nothing, so the run costs the game's ticks only; the run's report is read through the page.
// Without threads the page runs the save writer, the outside services and the navigation builds inline, as
// the headless game's synchronous mode times them: the same seed plays the same game as the native headless
// program, to the state hash.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {ROOT, openBrowser, openPhonePage, step, waitForPublished} from './browser.mjs';

const SECONDS = 180;
const SEED = 3;
let session;
before(async () => {
  session = await openBrowser();
});
after(async () => session && session.close());

test('the autopilot plays three simulated minutes in the page and its report reads as the native one', async () => {
  const page = await openPhonePage(session.browser,
                                   `${session.url}?bot=1&new=1&seed=${SEED}&seconds=${SECONDS}&stepped=1`);
  assert.equal(await waitForPublished(page, 'started', 60000), 'stepped');
  for (let calls = 0; await page.evaluate(() => window.toyshop.report === undefined); ++calls) {
    assert.ok(calls <= SECONDS / 10 + 1, 'the report came once the run had played its time');
    await step(page, 600);
  }
  const report = await waitForPublished(page, 'report', 1000);
  await page.close();
  assert.equal(report.seed, SEED);
  assert.ok(Math.abs(report.simSeconds - SECONDS) < 0.05, `played ${report.simSeconds} s`);
  assert.ok(report.customersServed > 0, 'customers were served');
  assert.ok(report.unlocks.length > 0, 'the autopilot bought something');
  assert.deepEqual(report.problems, [], 'the watchdog found nothing');
  assert.deepEqual(report.errors, [], 'no error was logged');
  assert.equal(report.finishError, undefined, 'the run ended at a save point');

  // The same run natively, when the native build is there (make test builds it first in CI).
  const sim = join(ROOT, 'build', 'toyshop-sim');
  if (!existsSync(sim)) return;
  const folder = mkdtempSync(join(tmpdir(), 'toyshop-sim-'));
  try {
    const native = JSON.parse(execFileSync(sim, ['--new-game', '--bot', '--seed', String(SEED), '--seconds',
                                                 String(SECONDS), '--data-dir', folder, '--report', '-'],
                                           {encoding: 'utf8'}));
    const same = (r) => ({unlocks: r.unlocks, served: r.customersServed, money: r.money, frames: r.frames});
    assert.deepEqual(same(report), same(native), 'the page plays the game the headless program plays');
    console.log(`page: save ${report.saveHash} actors ${report.actorsHash}; native: save ${native.saveHash} actors ${native.actorsHash}`);
    assert.equal(report.saveHash, native.saveHash, 'to the hash of every saved record');
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
});
