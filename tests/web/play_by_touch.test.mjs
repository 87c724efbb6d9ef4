// A person on a phone: headless Chromium at 390 × 844 CSS pixels (ratio 3) plays the start of the tutorial
// with a finger — the first money pile, the first pad, a stack carried to a rack — by touch events only,
// then reloads the page and finds the progress kept in the browser's storage. Screenshots of each step are
// checked (upright, drawn) and kept in build-web/test-shots/.
//
// The page runs stepped (?stepped=1): the game moves only when the test asks, a tenth of a second of fixed
// frames at a time, and draws only for the screenshots and the ad card's button. The thumb answers what the
// game shows after each step, so every run plays the same game however fast the browser draws.
import assert from 'node:assert/strict';
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, before, test} from 'node:test';

import {BUILD, PHONE, enterShop, openBrowser, openPhonePage, step} from './browser.mjs';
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
// Game frames (1/60 s) between two looks of the thumb: a person's reaction time, about.
const LOOK = 6;
const ADDRESS = '?stepped=1';

let session;
before(async () => {
  mkdirSync(SHOTS, {recursive: true});
  session = await openBrowser();
});
after(async () => session && session.close());

/// The picture after a drawn frame, kept as build-web/test-shots/<name>.png and checked.
async function shoot(page, name) {
  await step(page, 0, true);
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
/// fingers down after the event, [x, y, id] in CSS pixels. The browser has handled the event when the
/// call returns.
async function touch(page, type, points) {
  page.cdp = page.cdp || (await page.createCDPSession());
  await page.cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y, id]) => ({x, y, id, radiusX: 8, radiusY: 8, force: 1})),
  });
  page.touchesSent = (page.touchesSent || 0) + 1;
}

/// Steers with the thumb towards what the game shows next until `done(sight)` holds, looking again every
/// LOOK frames; the thumb lifts while standing on the spot (a pad takes the money while the player stands
/// on it). `otherFinger` comes down after the thumb and stays.
async function playUntil(page, s, done, what, {seconds = 240, otherFinger = null} = {}) {
  const until = s.gameFrame + seconds * 60;
  let thumb = null;  // where the thumb is while it is down
  const others = [];  // fingers that came down after the thumb and stay (id 2; the thumb is 1)
  const fingers = () => (thumb ? [[thumb.x, thumb.y, 1]] : []).concat(others);
  let still = 0;  // looks the thumb has been down without the player moving
  let last = s.player;
  while (!done(s)) {
    if (s.gameFrame > until) {
      writeFileSync(join(SHOTS, 'failed.png'), (await step(page, 0, true), await page.screenshot({type: 'png'})));
      assert.fail(`${what}: not reached in ${seconds} game seconds (${JSON.stringify(s)}; build-web/test-shots/failed.png)\n` +
                  page.lines.slice(-20).join('\n'));
    }
    if (s.card) {
      // An ad over the game: the thumb comes off the stick and taps the card's close button, which a drawn
      // frame places; the card's buttons read the finger once a drawn frame, down and then up.
      if (thumb) {
        thumb = null;
        await touch(page, 'touchEnd', fingers());
      }
      if (!s.close) s = await step(page, 0, true);
      if (s.close) {
        await touch(page, 'touchStart', [[s.close[0], s.close[1], 3]].concat(others));
        await touch(page, 'touchEnd', others);
        await step(page, 1, true);
        s = await step(page, 1, true);
        continue;
      }
    } else if (thumb && still >= 6) {
      // The character does not answer (the stick was reset under the thumb, say by a cut-scene): a person
      // lifts the thumb and puts it down again.
      thumb = null;
      still = 0;
      await touch(page, 'touchEnd', others);
    } else if (s.stick && s.distance > STAND) {
      const push = PUSH * Math.min(1, Math.max(0.3, s.distance / 3));
      const to = {x: THUMB.x + s.stick[0] * push, y: THUMB.y - s.stick[1] * push};
      if (!thumb) await touch(page, 'touchStart', [[THUMB.x, THUMB.y, 1]].concat(others));
      thumb = thumb || {...THUMB};
      if (otherFinger && !others.length) {
        others.push([otherFinger.x, otherFinger.y, 2]);
        await touch(page, 'touchStart', fingers());
      }
      // A finger that stays put sends no move.
      if (Math.hypot(to.x - thumb.x, to.y - thumb.y) >= 0.5) {
        thumb = to;
        await touch(page, 'touchMove', fingers());
      }
    } else if (thumb) {
      thumb = null;
      await touch(page, 'touchEnd', fingers());
    }
    s = await step(page, LOOK);
    const moved = last && s.player ? Math.hypot(s.player[0] - last[0], s.player[1] - last[1]) : 1;
    still = thumb && moved < 0.02 ? still + 1 : 0;
    last = s.player;
  }
  if (thumb || others.length) {
    await touch(page, 'touchEnd', []);
    s = await step(page, 1);
  }
  return s;
}

test('a finger plays the first pile, the first pad and a delivery, and a reload keeps them', async () => {
  const page = await openPhonePage(session.browser, 'about:blank');
  let s = await enterShop(page, session.url + ADDRESS + '&new=1');
  assert.deepEqual(s.screen, [PHONE.width * 3, PHONE.height * 3], 'the canvas fills the phone at its pixel ratio');
  assert.equal(s.dpi, 480, 'CSS pixels at 160 to the inch: a phone, not a tablet');
  // A first start opens on a fade that clears to the shop in 1.3 s; the welcome card that comes then is
  // closed with a tap.
  s = await step(page, 90);
  s = await playUntil(page, s, (v) => !v.card, 'the welcome card closed', {seconds: 10});
  await shoot(page, '1-start');

  // A second finger comes down on the shop floor after the thumb and rests there all the way to the pile:
  // the stick follows the first one only.
  s = await playUntil(page, s, (v) => v.stage !== STAGE.PickStartingMoney, 'the first money pile',
                      {otherFinger: {x: PHONE.width * 0.8, y: PHONE.height * 0.4}});
  assert.ok(s.money > 0, 'the pile went into the wallet');
  await shoot(page, '2-first-pile');

  assert.equal(s.stage, STAGE.OpenTeaShop);
  s = await playUntil(page, s, (v) => v.stage !== STAGE.OpenTeaShop, 'the first pad');
  await shoot(page, '3-first-pad');

  let carried = 0;
  const stages = [s.stage];
  s = await playUntil(page, s, (v) => {
    carried = Math.max(carried, v.carrying);
    if (v.stage !== stages[stages.length - 1]) stages.push(v.stage);
    return stages.includes(STAGE.DeliverFirstItem) && v.stage !== STAGE.DeliverFirstItem;
  }, 'a stack carried to the rack', {seconds: 480});
  assert.ok(stages.includes(STAGE.PickFirstItem), `the tutorial went through picking the first stack (${stages})`);
  assert.ok(carried > 0, 'the player carried a stack');
  await shoot(page, '4-delivered');
  assert.ok(s.haptics > 0, 'purchases gave haptic pulses');

  // The thumb is off the screen; the game plays on until its next save has reached the data folder and the
  // page has copied the folder to storage; then the page is loaded again, without the new-game flag of the
  // first visit: the save comes back from IndexedDB.
  const saves = s.saves;
  for (let frames = 0; s.saves === saves || s.saveRequired; frames += LOOK) {
    assert.ok(frames < 60 * 60, `no save within a game minute (${JSON.stringify(s)})`);
    s = await step(page, LOOK);
  }
  await page.waitForFunction(() => window.toyshop.storing === false, {timeout: 60000, polling: 50});
  const reached = s.stage;
  const money = s.money;
  s = await enterShop(page, session.url + ADDRESS);
  assert.equal(s.stage, reached, 'the tutorial goes on where it was');
  assert.equal(s.money, money, 'the wallet is as it was');
  await shoot(page, '5-after-reload');
  await page.close();
});
