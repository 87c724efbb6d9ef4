// The page installs to a home screen and starts with no network: Chromium reads its manifest without
// complaint and finds nothing that stops an install, and once a first visit has put the service worker in
// charge, the page, the game and its data come from the worker's cache after the server has gone.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {openBrowser, openPhonePage, sight, waitForPublished} from './browser.mjs';

let session;
before(async () => {
  session = await openBrowser();
});
after(async () => session && session.close());

test('the manifest installs the game upright and the service worker starts it offline', async () => {
  // The page as a person opens it, running on the browser's own frames.
  const page = await openPhonePage(session.browser, session.url + '?new=1');
  await waitForPublished(page, 'firstFrame', 60000);

  // The manifest, as the browser reads it for an install.
  const cdp = await page.createCDPSession();
  const {url, errors, data} = await cdp.send('Page.getAppManifest');
  assert.match(url, /manifest\.webmanifest$/);
  assert.deepEqual(errors, [], 'the browser found no fault in the manifest');
  const manifest = JSON.parse(data);
  assert.equal(manifest.name, 'Toy Shop');
  assert.ok(manifest.short_name && manifest.short_name.length <= 12, 'a short name that fits under an icon');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(new URL(manifest.start_url, url).href, session.url, 'it starts on the page itself');
  assert.ok(new URL(manifest.start_url, url).href.startsWith(new URL(manifest.scope, url).href), 'within its scope');
  // Each icon is a PNG of the size it claims.
  const sizes = [];
  for (const icon of manifest.icons) {
    const bytes = Buffer.from(await page.evaluate(async (src) => {
      const response = await fetch(src);
      return Array.from(new Uint8Array(await response.arrayBuffer()));
    }, new URL(icon.src, url).href));
    assert.equal(bytes.readUInt32BE(0), 0x89504e47, `${icon.src} is a PNG`);
    assert.equal(`${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`, icon.sizes, `${icon.src} is ${icon.sizes}`);
    assert.equal(icon.type, 'image/png');
    sizes.push(icon.sizes);
  }
  assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), 'the icon sizes a home screen asks for');

  // The worker has cached the game (its install does that before it activates) and controls the page.
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active && navigator.serviceWorker.controller !== null;
  }, {timeout: 60000, polling: 100});
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'nothing stops an install');
  await cdp.detach();

  // The network goes: the server stops. The page loads again and the game starts, every file from the
  // worker's cache.
  await session.stopServer();
  const served = [];
  page.on('response', (r) => served.push({file: new URL(r.url()).pathname, worker: r.fromServiceWorker()}));
  await page.goto(session.url, {waitUntil: 'load'});
  await waitForPublished(page, 'firstFrame', 60000);
  await page.waitForFunction(() => JSON.parse(Module.ccall('toyshop_sight', 'string', [], [])).player,
                             {timeout: 60000, polling: 200});
  assert.ok((await sight(page)).frame > 0, 'the game draws offline');
  for (const file of ['/', '/toyshop.js', '/toyshop.wasm', '/toyshop.data'])
    assert.ok(served.some((r) => r.file === file), `${file} was loaded (${JSON.stringify(served)})`);
  assert.deepEqual(served.filter((r) => !r.worker), [], 'every file came from the service worker');
  await page.close();
});
