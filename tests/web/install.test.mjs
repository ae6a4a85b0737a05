// Installable and offline: the manifest's start and scope lie inside the site and open the app, its
// icons exist as declared, Chromium finds nothing wrong with it, the worker keeps every file the page
// loads, the page starts and draws with the network cut once it has loaded, and a new build's worker
// replaces the old build's cache.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { brightness, launchBrowser, openApp, readCanvas, root, runFrames, sharedBrowser, siteDir, startFluid,
         startServer } from './harness.mjs';

const session = sharedBrowser();

// The size a PNG says it has, from its header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// Waits until a service worker controls the page and its cache is complete; returns the cache names.
async function controlledBy(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    return caches.keys();
  });
}

test('the manifest opens the app inside the site, its icons are as declared and the worker keeps every file the page loads', async () => {
  const { page, errors } = await openApp(session.browser, session.server.url);
  const linked = await page.evaluate(() => ({
    manifest: document.querySelector('link[rel="manifest"]')?.href,
    icons: [...document.querySelectorAll('link[rel="icon"], link[rel="apple-touch-icon"]')]
      .map((link) => ({ href: link.href, sizes: link.getAttribute('sizes') })),
    themeColour: document.querySelector('meta[name="theme-color"]')?.content,
  }));
  assert.equal(linked.manifest, `${session.server.url}manifest.webmanifest`);

  const response = await fetch(linked.manifest);
  assert.equal(response.headers.get('content-type'), 'application/manifest+json');
  const manifest = await response.json();
  // An installed app opens at start_url and stays an app within scope: both must lie inside the
  // site (a path that climbs out of it would open a page that is not the app), and the start must
  // lie within the scope, or the app would open in a browser tab.
  const start = new URL(manifest.start_url, linked.manifest).href;
  const scope = new URL(manifest.scope, linked.manifest).href;
  assert.ok(scope.startsWith(session.server.url), `scope ${scope} lies inside ${session.server.url}`);
  assert.ok(start.startsWith(scope), `start ${start} lies within scope ${scope}`);
  const opened = await fetch(start);
  assert.equal(opened.status, 200, start);
  assert.match(await opened.text(), /<script src="vortelle-page\.js">/, `${start} is the app's page`);
  // The installed app's title bar and splash take the manifest's colour, the page's bar the page's.
  assert.equal(manifest.theme_color.toLowerCase(), linked.themeColour?.toLowerCase(), 'one theme colour');

  const declared = [...manifest.icons.map((icon) => ({ href: new URL(icon.src, linked.manifest).href, ...icon })),
                    ...linked.icons.map((icon) => ({ ...icon, type: 'image/png' }))];
  for (const icon of declared) {
    const file = await fetch(icon.href);
    assert.equal(file.status, 200, icon.href);
    assert.equal(file.headers.get('content-type'), icon.type, icon.href);
    const size = pngSize(Buffer.from(await file.arrayBuffer()));
    assert.equal(size, icon.sizes || '180x180', icon.href);  // the touch icon's size is Apple's: 180
  }
  // A home screen cuts its own shape out of a maskable icon (and out of the touch icon): a transparent
  // corner there would show as a white or black patch.
  const fullBleed = declared.filter((icon) => icon.purpose === 'maskable' || icon.href.endsWith('apple-touch-icon.png'));
  const cornerAlpha = await page.evaluate(async (hrefs) => Promise.all(hrefs.map(async (href) => {
    const picture = await createImageBitmap(await (await fetch(href)).blob());
    const context = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    context.drawImage(picture, 0, 0);
    return context.getImageData(0, 0, 1, 1).data[3];
  })), fullBleed.map((icon) => icon.href));
  assert.deepEqual(cornerAlpha, [255, 255, 255]);
  const purposes = manifest.icons.map((icon) => `${icon.purpose} ${icon.sizes}`);
  for (const wanted of ['any 192x192', 'any 512x512', 'maskable 512x512'])
    assert.ok(purposes.includes(wanted), `an icon for ${wanted}: ${purposes}`);

  // Chromium's own reading of it, the one "Add to home screen" uses.
  const cdp = await page.createCDPSession();
  const parsed = await cdp.send('Page.getAppManifest');
  assert.equal(parsed.url, linked.manifest);
  assert.deepEqual(parsed.errors, []);
  const [cache] = await controlledBy(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  await cdp.detach();

  // Offline, every file the page has fetched so far must come from the worker's cache: the page
  // itself, its script, the app's code and whatever the app loaded while it started.
  const missing = await page.evaluate(async (cacheName) => {
    const cache = await caches.open(cacheName);
    const loaded = [location.href, ...performance.getEntriesByType('resource').map((entry) => entry.name)]
      .map((url) => new URL(url, location.href))
      .filter((url) => url.origin === location.origin && !url.pathname.endsWith('/service-worker.js'));
    const wanted = [...new Set(loaded.map((url) => (url.pathname.endsWith('/') ? new URL('index.html', url) : url).href))];
    const absent = [];
    for (const url of wanted) if (!(await cache.match(url, { ignoreSearch: true }))) absent.push(url);
    return { absent, count: wanted.length };
  }, cache);
  assert.ok(missing.count >= 3, `the page, its script and the app's code were seen: ${missing.count}`);
  assert.deepEqual(missing.absent, [], 'files the page loaded that the worker does not keep');

  const wasm = await fetch(`${session.server.url}vortelle.wasm`, { method: 'HEAD' });
  assert.equal(wasm.headers.get('content-type'), 'application/wasm');
  assert.deepEqual(errors, []);
  await page.close();
});

// The browser's offline switch for the page and for its service worker, which fetches on its own.
async function goOffline(browser, page) {
  await page.setOfflineMode(true);
  const worker = await browser.waitForTarget((target) => target.type() === 'service_worker');
  const cdp = await worker.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
}

test('after one load the page starts and draws the fluid with the network cut', async () => {
  // A server and browser of its own: the server goes away too, so nothing but the cache can answer.
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const { page, log, errors } = await openApp(browser, server.url);
    const caches = await controlledBy(page);
    assert.equal(caches.length, 1, caches.join(', '));
    await goOffline(browser, page);
    server.stop();
    const reachable = await page.evaluate(() => fetch(`nothing-cached-${Math.random()}`).then(() => true, () => false));
    assert.equal(reachable, false, 'the network is cut');

    const logged = log.length, failed = errors.length;  // the refused fetch above is an error line
    await openApp(browser, server.url, { page });
    await startFluid(page, 30);
    const picture = await readCanvas(page);
    const dye = brightness(picture, 90, 200, 60);
    assert.ok(dye > 20, `the middle of the page has brightness ${dye.toFixed(1)}`);
    assert.ok(!log.slice(logged).some((line) => line.startsWith('Exception in')), log.join('\n'));
    assert.deepEqual(errors.slice(failed), []);
  } finally {
    await browser.close();
    server.stop();
  }
});

test('a new build replaces the cache of the old one', async () => {
  // A site of its own, so the build can change under it.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'vortelle-site-'));
  fs.cpSync(siteDir, site, { recursive: true });
  const stamp = () => fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8').match(/buildStamp = '(\w+)'/)[1];
  const rebuild = () => execFileSync('cmake', [`-DSITE_DIR=${site}`, `-DTEMPLATE=${path.join(root, 'platform/web/service-worker.js.in')}`,
                                               '-P', path.join(root, 'cmake/WebServiceWorker.cmake')]);
  const server = await startServer(site);
  const browser = await launchBrowser();
  try {
    const { page, errors } = await openApp(browser, server.url);
    const oldStamp = stamp();
    const [oldCache] = await controlledBy(page);
    assert.ok(oldCache.endsWith(`:${oldStamp}`), oldCache);

    // The next build changes one file of the page: a new stamp, so a new worker.
    fs.appendFileSync(path.join(site, 'vortelle-page.js'), '\n// the next build\n');
    rebuild();
    assert.notEqual(stamp(), oldStamp);
    const names = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const replaced = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
      await registration.update();
      await replaced;
      // Old caches are gone once the new worker has finished activating.
      const worker = navigator.serviceWorker.controller;
      if (worker.state !== 'activated')
        await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state === 'activated' && resolve()));
      return caches.keys();
    });
    assert.deepEqual(names, [oldCache.replace(oldStamp, stamp())]);
    await runFrames(page, 2);  // the page that was open goes on with the app it loaded

    const next = await openApp(browser, server.url, { page });
    const served = await page.evaluate(() => fetch('vortelle-page.js').then((response) => response.text()));
    assert.ok(served.endsWith('// the next build\n'), 'the next start runs the new build');
    assert.deepEqual(errors, []);
    assert.deepEqual(next.errors, []);
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(site, { recursive: true, force: true });
  }
});
