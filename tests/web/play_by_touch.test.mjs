// A person on a phone: headless Chromium at 390 × 844 CSS pixels (ratio 3) plays the start of the tutorial
// with a finger — the first money pile, the first pad, a stack carried to a rack — by touch events only,
// then reloads the page and finds the progress kept in the browser's storage. Screenshots of each step are
// checked (upright, drawn) and kept in build-web/test-shots/.
import assert from 'node:assert/strict';
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {BUILD, PHONE, openBrowser, openPhonePage, sight, waitForPublished} from './browser.mjs';
import {decodePng, describePicture} from './png.mjs';

const SHOTS = join(BUILD, 'test-shots');
// Tutorial stages (src/tutorial/tutorial_stage.h), in the order the shipped level plays them: the pile, the
// shop's pad, its first rack's pad, ..., the first stack carried to a rack.
const STAGE = {PickStartingMoney: 10, OpenTeaShop: 11, PickFirstItem: 14, DeliverFirstItem: 15};
// Where the thumb rests: the lower middle of the screen, where a phone is held.
const THUMB = {x: PHONE.width / 2, y: PHONE.height * 0.72};
// How far the thumb pushes the floating stick, in CSS pixels.
const PUSH = 70;
// Nearer than this to the spot the thumb lets go: pads, piles and racks reach further than that.
const STAND = 1.0;
// Software WebGL draws a frame in about half a second here; the game runs a little faster to make up.
const ADDRESS = '?timeScale=2';

let session;
before(async () => {
  mkdirSync(SHOTS, {recursive: true});
  session = await openBrowser();
});
after(async () => session && session.close());

async function shoot(page, name) {
  const png = await page.screenshot({type: 'png'});
  writeFileSync(join(SHOTS, name + '.png'), png);
  const look = describePicture(decodePng(png));
  assert.equal(look.width, PHONE.width * PHONE.deviceScaleFactor, `${name}: the picture is at the device's pixels`);
  assert.equal(look.height, PHONE.height * PHONE.deviceScaleFactor);
  assert.ok(look.height > look.width, `${name}: upright`);
  assert.ok(look.colours > 40 && look.topShare < 0.85, `${name}: a drawn picture, not a flat one (${JSON.stringify(look)})`);
  return look;
}

/// Touches as the phone's screen reports them, through the browser's own touch input: `points` are the
/// fingers down after the event, [x, y, id] in CSS pixels.
async function touch(page, type, points) {
  page.cdp = page.cdp || (await page.createCDPSession());
  await page.cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y, id]) => ({x, y, id, radiusX: 8, radiusY: 8, force: 1})),
  });
}

/// Steers with the thumb towards what the game shows next until `done(sight)` holds; the thumb lifts
/// while standing on the spot (a pad takes the money while the player stands on it).
async function playUntil(page, done, what, {timeoutMs = 240000, otherFinger = null} = {}) {
  const started = Date.now();
  let thumb = null;  // where the thumb is while it is down
  // A finger that comes down after the thumb and stays, id 2 (the thumb is 1).
  const others = [];
  const fingers = () => (thumb ? [[thumb.x, thumb.y, 1]] : []).concat(others);
  let s = await sight(page);
  let still = 0;  // frames the thumb has been down without the player moving
  let last = s.player;
  while (!done(s)) {
    if (Date.now() - started > timeoutMs) {
      writeFileSync(join(SHOTS, 'failed.png'), await page.screenshot({type: 'png'}));
      assert.fail(`${what}: not reached in ${timeoutMs / 1000} s (${JSON.stringify(s)}; build-web/test-shots/failed.png)\n` +
                  page.lines.slice(-20).join('\n'));
    }
    if (s.card) {
      // An ad over the game: the thumb comes off the stick and taps its close button.
      if (thumb) {
        thumb = null;
        await touch(page, 'touchEnd', fingers());
      }
      if (s.close) {
        await touch(page, 'touchStart', [[s.close[0], s.close[1], 3]].concat(others));
        await touch(page, 'touchEnd', others);
      }
    } else if (thumb && still >= 6) {
      // The character does not answer (the stick was reset under the thumb, say by a cut-scene): a person
      // lifts the thumb and puts it down again.
      thumb = null;
      still = 0;
      await touch(page, 'touchEnd', others);
    } else if (s.stick && s.distance > STAND) {
      const push = PUSH * Math.min(1, Math.max(0.3, s.distance / 3));
      const start = !thumb;
      thumb = {x: THUMB.x + s.stick[0] * push, y: THUMB.y - s.stick[1] * push};
      if (start) await touch(page, 'touchStart', [[THUMB.x, THUMB.y, 1]].concat(others));
      if (otherFinger && !others.length) {
        others.push([otherFinger.x, otherFinger.y, 2]);
        await touch(page, 'touchStart', [[THUMB.x, THUMB.y, 1]].concat(others));
      }
      await touch(page, 'touchMove', fingers());
    } else if (thumb) {
      thumb = null;
      await touch(page, 'touchEnd', fingers());
    }
    const frame = s.frame;
    do {
      await new Promise((resolve) => setTimeout(resolve, 40));
      s = await sight(page);
    } while (s.frame === frame);
    const moved = last && s.player ? Math.hypot(s.player[0] - last[0], s.player[1] - last[1]) : 1;
    still = thumb && moved < 0.02 ? still + 1 : 0;
    last = s.player;
  }
  if (thumb || others.length) await touch(page, 'touchEnd', []);
  return s;
}

/// Waits for the shop to be on screen (the loading screen comes first).
async function waitForShop(page) {
  await waitForPublished(page, 'firstFrame', 60000);
  const started = Date.now();
  let s = await sight(page);
  while (!s.player || s.goal === 'None') {
    assert.ok(Date.now() - started < 60000, `the shop never showed (${JSON.stringify(s)})`);
    await new Promise((resolve) => setTimeout(resolve, 200));
    s = await sight(page);
  }
  const frame = s.frame;
  while ((await sight(page)).frame < frame + 2) await new Promise((resolve) => setTimeout(resolve, 100));
  return sight(page);
}

test('a finger plays the first pile, the first pad and a delivery, and a reload keeps them', async () => {
  const page = await openPhonePage(session.browser, session.url + ADDRESS + '&new=1');
  let s = await waitForShop(page);
  assert.deepEqual(s.screen, [PHONE.width * 3, PHONE.height * 3], 'the canvas fills the phone at its pixel ratio');
  assert.equal(s.dpi, 480, 'CSS pixels at 160 to the inch: a phone, not a tablet');
  await shoot(page, '1-start');

  // A second finger comes down on the shop floor after the thumb and rests there all the way to the pile:
  // the stick follows the first one only.
  s = await playUntil(page, (v) => v.stage !== STAGE.PickStartingMoney, 'the first money pile',
                      {otherFinger: {x: PHONE.width * 0.8, y: PHONE.height * 0.4}});
  assert.ok(s.money > 0, 'the pile went into the wallet');
  await shoot(page, '2-first-pile');

  assert.equal(s.stage, STAGE.OpenTeaShop);
  s = await playUntil(page, (v) => v.stage !== STAGE.OpenTeaShop, 'the first pad');
  await shoot(page, '3-first-pad');

  let carried = 0;
  let stages = [s.stage];
  s = await playUntil(page, (v) => {
    carried = Math.max(carried, v.carrying);
    if (v.stage !== stages[stages.length - 1]) stages.push(v.stage);
    return stages.includes(STAGE.DeliverFirstItem) && v.stage !== STAGE.DeliverFirstItem;
  }, 'a stack carried to the rack', {timeoutMs: 480000});
  assert.ok(stages.includes(STAGE.PickFirstItem), `the tutorial went through picking the first stack (${stages})`);
  assert.ok(carried > 0, 'the player carried a stack');
  await shoot(page, '4-delivered');
  assert.ok(s.haptics > 0, 'purchases gave haptic pulses');

  // The thumb is off the screen; once a save period has passed and the data folder has gone to storage,
  // the page is loaded again (without the new-game flag of the first visit): the save comes back from
  // IndexedDB.
  const copies = await page.evaluate(() => window.toyshop.persisted || 0);
  await new Promise((resolve) => setTimeout(resolve, 12000));
  await page.waitForFunction((n) => (window.toyshop.persisted || 0) > n, {timeout: 60000}, copies);
  s = await sight(page);
  const reached = s.stage;
  const money = s.money;
  await page.goto(session.url + ADDRESS, {waitUntil: 'load'});
  s = await waitForShop(page);
  assert.equal(s.stage, reached, 'the tutorial goes on where it was');
  assert.equal(s.money, money, 'the wallet is as it was');
  await shoot(page, '5-after-reload');
  await page.close();
});
