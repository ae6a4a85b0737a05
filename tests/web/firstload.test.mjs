// What a first visit downloads, and the interface font that comes with it: every file once and
// compressed, one settings document and the subset font in the packed data, and preset names in
// Latin, Greek and Cyrillic drawn in their own letters (other scripts in the replacement glyph).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { difference, launchBrowser, openApp, openNameField, readCanvas, runFrames, siteDir, startFluid, startServer, storedSettings, tap, tapControl } from './harness.mjs';

const session = { requests: [] };
before(async () => {
  session.server = await startServer(siteDir, {
    onRequest: (method, url, status) => session.requests.push({ method, path: url.split('?')[0], status }),
  });
  session.browser = await launchBrowser();
});
after(async () => {
  await session.browser?.close();
  session.server?.stop();
});

// Every file of the packed data: { path: [size, SHA-256 in hex] }.
function packedFiles() {
  const files = {};
  const walk = (folder) => {
    for (const name of Module.FS.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const path = `${folder}/${name}`;
      if (Module.FS.isDir(Module.FS.stat(path).mode)) walk(path);
      else files[path] = Module.FS.readFile(path);
    }
  };
  walk('/resources');
  return Promise.all(Object.entries(files).map(async ([path, bytes]) => {
    const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return [path, bytes.length, Array.from(hash, (b) => b.toString(16).padStart(2, '0')).join('')];
  }));
}

test('a first visit downloads each file once, compressed, with one settings document and the subset font', async () => {
  const context = await session.browser.createBrowserContext();  // no cache, no service worker yet
  const page = await context.newPage();
  const encodings = {};
  page.on('response', (response) => {
    encodings[new URL(response.url()).pathname] = response.headers()['content-encoding'];
  });
  const { errors } = await openApp(session.browser, session.server.url, { page, width: 180, height: 390 });
  await startFluid(page, 2);
  await page.evaluate(() => navigator.serviceWorker.ready);  // it has fetched the whole site for offline use

  for (const file of ['/vortelle.wasm', '/vortelle.data', '/vortelle.js'])
    assert.equal(encodings[file], 'gzip', `${file} came compressed`);
  const sent = new Map();
  for (const { path, status } of session.requests) if (status === 200) sent.set(path, (sent.get(path) || 0) + 1);
  for (const [path, count] of sent) assert.equal(count, 1, `${path} was sent ${count} times`);
  assert.ok(sent.has('/vortelle.data') && sent.has('/icon-512.png'), [...sent.keys()].join(' '));

  const files = await page.evaluate(packedFiles);
  const names = files.map(([path]) => path);
  assert.deepEqual(names.filter((path) => /settings/i.test(path)), ['/resources/settings.json']);
  assert.ok(!names.includes('/resources/Icon.png'), 'the desktop window icon is not packed');
  const byHash = new Map();
  for (const [path, , hash] of files) {
    assert.ok(!byHash.has(hash), `${path} is the same file as ${byHash.get(hash)}`);
    byHash.set(hash, path);
  }
  const font = files.find(([path]) => path === '/resources/fonts/UiFont.ttf');
  assert.ok(font, names.join(' '));
  assert.ok(font[1] < 150000, `the interface font is subset (${font[1]} bytes)`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a preset name typed in Latin, Greek and Cyrillic draws in its own letters', async () => {
  const { page, errors, start } = await openNameField(session.browser, session.server.url);
  // The field as it shows `text`, which is then erased again; keys are held over a frame.
  const shown = async (text) => {
    await page.keyboard.type(text);
    await runFrames(page, 2);
    const picture = await readCanvas(page);
    for (let i = 0; i < [...text].length; ++i) {
      await page.keyboard.down('Backspace');
      await runFrames(page, 1);
      await page.keyboard.up('Backspace');
      await runFrames(page, 1);
    }
    return picture;
  };
  const empty = await readCanvas(page);
  // Two scripts the font leaves out draw alike: both are the replacement glyph.
  const han = await shown('水'), hebrew = await shown('א');
  assert.ok(difference(empty, han, ...start, 8) > 10, 'the replacement glyph shows');
  assert.ok(difference(han, hebrew, ...start, 8) < 2, 'other scripts fall back to one glyph');
  for (const letter of ['ŵ', 'Ω', 'ά', 'Ж', 'ї']) {
    const picture = await shown(letter);
    assert.ok(difference(empty, picture, ...start, 8) > 10, `${letter} shows`);
    assert.ok(difference(han, picture, ...start, 8) > 10, `${letter} is not the replacement glyph`);
  }
  // The probes are gone again: the name saved below is exactly what is typed next (the field's
  // caret blinks on the app's clock, so its picture is no measure of an empty field).

  const name = 'Vortex Βόρτεξ Вихрь';
  await page.keyboard.type(name);
  await runFrames(page, 2);
  await tapControl(page, 'Presets/Save as .../Accept');
  await runFrames(page, 10);
  const presets = (await storedSettings(page)).Presets;
  const names = presets['Choose ...'].all.map((preset) => preset.name);
  assert.ok(names.includes(name), JSON.stringify(names));
  assert.deepEqual(errors, []);
  await page.close();
});
