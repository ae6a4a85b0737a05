// Shared pieces of the browser tests and benchmarks: the site served on a free local port, Debian's
// Chromium on SwiftShader (WebGL 2 in software), a page of the app at a small size that runs frames
// only when asked, and the canvas read back as pixels.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');
export const siteDir = process.env.VORTELLE_SITE || path.join(root, 'build-web', 'site');

// `onRequest(method, path, status)`, when given, hears of every request the server answers.
export async function startServer(dir = siteDir, { onRequest } = {}) {
  const server = spawn(path.join(root, 'scripts', 'web-serve'), ['--dir', dir, '--port', '0', ...(onRequest ? [] : ['--quiet'])],
                       { stdio: ['ignore', 'pipe', onRequest ? 'pipe' : 'inherit'] });
  if (onRequest) {
    let pending = '';
    server.stderr.on('data', (chunk) => {
      const lines = (pending + chunk).split('\n');
      pending = lines.pop();
      for (const line of lines) {
        const found = line.match(/"(\w+) (\S+) HTTP\/[\d.]+" (\d+)/);
        if (found) onRequest(found[1], found[2], Number(found[3]));
      }
    });
  }
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (found) resolve(found[0]);
    });
    server.on('exit', (code) => reject(new Error(`web-serve exited with ${code}`)));
  });
  const stop = () => server.kill();
  process.on('exit', stop);  // also when a test run ends early
  return { url, stop };
}

export async function launchBrowser(extraArgs = []) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required',
                '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

// A page of the app in step mode, with touch, at `width` x `height` CSS pixels and pixel ratio 1.
// `query` adds host options (fixed-dt, seed), `hash` a fragment ('#look=...'). The page's log lines and errors are collected. Unless
// `firstStart`, the store already holds the mark that the first start's tutorial was seen, so its card
// does not cover what a test looks at (a store the test put there first is left as it is).
export async function openApp(browser, url, { width = 180, height = 390, query = {}, hash = '', hasTouch = true, page,
                                              firstStart = false } = {}) {
  page = page || await browser.newPage();
  if (!firstStart && !page.vortelleSeeded) {
    page.vortelleSeeded = true;
    await page.evaluateOnNewDocument(() => {
      if (location.protocol !== 'http:') return;  // about:blank has no storage of its own
      if (localStorage.getItem('vortelle:prefs.json') === null)
        localStorage.setItem('vortelle:prefs.json', '{"tutorialShown": 1}');
    });
  }
  const log = page.vortelleLog || [];
  const errors = page.vortelleErrors || [];
  if (!page.vortelleLog) {
    page.vortelleLog = log;
    page.vortelleErrors = errors;
    page.on('console', (message) => {
      log.push(message.text());
      if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error)));
  }
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch, isMobile: hasTouch });
  const search = new URLSearchParams({ step: '1', 'fixed-dt': '0.016', seed: '7', ...query });
  await page.goto(`${url}?${search}${hash}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.vortelleStarted === true, { timeout: 120000 });
  return { page, log, errors };
}

export async function runFrames(page, count) {
  await page.evaluate((n) => Module.vortelleRunFrames(n), count);
}

// Runs frames until the page's log has a line that matches `wanted` (a RegExp, or a text the line
// starts with), at most `limit` frames; the line. Fails the test, showing the log, when none came.
export async function framesUntilLogged(page, log, wanted, limit = 60) {
  const matches = (line) => (wanted instanceof RegExp ? wanted.test(line) : line.startsWith(wanted));
  for (let i = 0; i < limit && !log.some(matches); ++i) await runFrames(page, 1);
  const line = log.find(matches);
  assert.ok(line, `no log line matched ${wanted}:\n${log.join('\n')}`);
  return line;
}

// The browser's downloads, kept in a fresh folder: next() resolves with the next finished one as
// { name, file, bytes } (`file` is its path, named by the browser's id for it); count() tells how
// many have finished.
export async function catchDownloads(browser) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortelle-downloads-'));
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
  const names = new Map(), finished = [];
  let taken = 0, wake = () => {};
  cdp.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
  cdp.on('Browser.downloadProgress', (event) => {
    if (event.state !== 'completed') return;
    const file = path.join(folder, event.guid);
    finished.push({ name: names.get(event.guid), file, bytes: fs.readFileSync(file) });
    wake();
  });
  return {
    count: () => finished.length,
    async next() {
      while (finished.length <= taken) await new Promise((resolve) => { wake = resolve; });
      return finished[taken++];
    },
    async close() {
      await cdp.detach();
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

// Runs frames until the main scene draws (the loading scene's ten bursts included), then `more`.
export async function startFluid(page, more = 0) {
  for (let i = 0; i < 200 && !(await page.evaluate(() => window.vortelleStartupMs !== undefined)); ++i)
    await runFrames(page, 1);
  if (more > 0) await runFrames(page, more);
}

// The canvas as the page shows it: { width, height, data } with RGBA bytes, top row first.
export async function readCanvas(page) {
  const png = await page.screenshot({ encoding: 'base64', captureBeyondViewport: false });
  return decodePicture(page, Buffer.from(png, 'base64'));
}

// A picture file's bytes (PNG, JPEG), decoded by the page's browser: { width, height, data } as above.
export async function decodePicture(page, bytes) {
  const pixels = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, image.width, image.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 0x8000) text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
    return { width: image.width, height: image.height, data: btoa(text) };
  }, Buffer.from(bytes).toString('base64'));
  return { width: pixels.width, height: pixels.height, data: Buffer.from(pixels.data, 'base64') };
}

// Mean brightness (0..255) of a square of `radius` pixels around (x, y).
export function brightness(picture, x, y, radius) {
  let sum = 0, count = 0;
  for (let py = Math.max(0, y - radius); py <= Math.min(picture.height - 1, y + radius); ++py)
    for (let px = Math.max(0, x - radius); px <= Math.min(picture.width - 1, x + radius); ++px) {
      const i = (py * picture.width + px) * 4;
      sum += (picture.data[i] + picture.data[i + 1] + picture.data[i + 2]) / 3;
      ++count;
    }
  return count ? sum / count : 0;
}

// Mean difference (0..255) of two pictures over a square of `radius` pixels around (x, y).
export function difference(a, b, x, y, radius) {
  let sum = 0, count = 0;
  for (let py = Math.max(0, y - radius); py <= Math.min(a.height - 1, y + radius); ++py)
    for (let px = Math.max(0, x - radius); px <= Math.min(a.width - 1, x + radius); ++px) {
      const i = (py * a.width + px) * 4;
      sum += (Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) +
              Math.abs(a.data[i + 2] - b.data[i + 2])) / 3;
      ++count;
    }
  return count ? sum / count : 0;
}

// Real touch events through the browser's input pipeline, several fingers at once. Each step moves
// every finger one frame along its path: `paths` is a list of [[x0, y0], [x1, y1]] per finger.
export async function drag(page, paths, steps = 8) {
  const cdp = await page.createCDPSession();
  const at = (t) => paths.map(([[x0, y0], [x1, y1]], id) => ({ x: x0 + (x1 - x0) * t, y: y0 + (y1 - y0) * t, id }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  await runFrames(page, 1);
  for (let step = 1; step <= steps; ++step) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(step / steps) });
    await runFrames(page, 1);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A finger down for one frame, then lifted, and one frame for the lift.
export async function tap(page, x, y) {
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 0 }] });
  await runFrames(page, 1);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await runFrames(page, 1);
  await cdp.detach();
}

// Where the interface object at `path` lies, found by name through the app's own interface tree:
// { x, y, width, height } in CSS px, or null when it is not shown. `path` is an object's name
// ("MenuButton", "RecBtn"), a menu row's section and label ("Fluid/Speed"), then child names
// ("Presets/Save as .../InputField", "menuWindow/Window/scrollView").
export async function controlBox(page, path) {
  return page.evaluate((name) => Module.vortelleControlBox(name), path);
}

// The middle of a control's box, rounded to CSS px; fails when the control is not shown.
export function centreOf(box, path) {
  assert.ok(box, `${path} is not on the screen`);
  return [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];
}

// A tap in the middle of the control at `path` (see controlBox).
export async function tapControl(page, path) {
  await tap(page, ...centreOf(await controlBox(page, path), path));
}

// A page at 270 x 585 with the menu open and the "Save as ..." row's name field tapped, so it takes
// typing: the page, its errors, the field's box and where a typed name begins.
export async function openNameField(browser, url) {
  const { page, errors } = await openApp(browser, url, { width: 270, height: 585 });
  await startFluid(page, 40);
  await tapControl(page, 'MenuButton');
  await runFrames(page, 60);
  const path = 'Presets/Save as .../InputField';
  const field = await controlBox(page, path);
  await tapControl(page, path);
  await runFrames(page, 2);
  return { page, errors, field, start: [Math.round(field.x + 12), Math.round(field.y + field.height / 2)] };
}

// The settings document as the page stored it (null when nothing is stored).
export async function storedSettings(page) {
  return page.evaluate(() => {
    const text = localStorage.getItem('vortelle:prefs.json');
    return text ? JSON.parse(JSON.parse(text).settings || 'null') : null;
  });
}

// Hands the page an input script (JSON Lines, times in seconds of engine time since the main
// scene started) for its next load only.
export async function withScript(page, lines) {
  await page.evaluateOnNewDocument((text) => {
    if (location.protocol !== 'http:' || sessionStorage.getItem('vortelleScriptUsed')) return;
    sessionStorage.setItem('vortelleScriptUsed', '1');
    window.vortelleScript = text;
  }, lines.map((line) => JSON.stringify(line)).join('\n'));
}

// One server and browser for all tests of a file: `session.server` and `session.browser` are set
// before the first test and closed after the last.
export function sharedBrowser(ready = async () => {}) {
  const session = {};
  before(async () => {
    session.server = await startServer();
    session.browser = await launchBrowser();
    await ready(session);
  });
  after(async () => {
    await session.browser?.close();
    session.server?.stop();
  });
  return session;
}
