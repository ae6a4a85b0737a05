// The three browser engines behind one driver interface: Chromium over CDP and Firefox ESR over
// WebDriver BiDi (both through puppeteer-core), WebKitGTK's MiniBrowser over classic WebDriver
// (HTTP to WebKitWebDriver). A test asks for an engine by name and gets a browser with pages of the
// app that all speak the same few verbs: open, evaluate, runFrames, readCanvas, tap, drag, type.
//
// Every page is opened in step mode with ?hold, so the test prepares it (its store, its log hook, an
// input script) before the app starts, in every engine the same way: classic WebDriver has no way
// to run a script before a page's own. The page's log lines and errors are gathered by a hook in
// the page, drained after every step. Firefox and WebKit need an X display, Firefox's sound a sound
// server: the engine starts its own Xvfb and PulseAudio (a null sink) and stops them with itself.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { centreOf, launchBrowser } from './harness.mjs';

// What each engine offers where they differ: the tests expect the app's own behaviour for a lack.
// None has a share sheet on a Linux desktop: the page hands files over as downloads in all three.
// Headless Chromium and desktop Firefox let a page's sound run before any gesture; WebKit, as a
// phone's Safari, holds it until the first one.
export const traits = {
  chromium: { recordsAs: 'mp4|webm', touch: 'touch', minWidth: 0, soundWaitsForGesture: false },
  // Firefox's MediaRecorder writes WebM alone.
  firefox: { recordsAs: 'webm', touch: 'touch', minWidth: 0, soundWaitsForGesture: false },
  // WebKitGTK's driver sends touch actions as mouse events, its window is at least 447 CSS px wide
  // and it has no MediaRecorder format at all.
  webkit: { recordsAs: null, touch: 'mouse', minWidth: 447, soundWaitsForGesture: true },
};

const children = new Set();
process.on('exit', () => { for (const child of children) child.kill('SIGKILL'); });

function start(command, args, options = {}) {
  const child = spawn(command, args, { stdio: 'ignore', ...options });
  children.add(child);
  child.on('exit', () => children.delete(child));
  return child;
}

async function stop(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  const gone = new Promise((resolve) => child.once('exit', resolve));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
  await gone;
  clearTimeout(timer);
}

async function until(what, check, tries = 200) {
  for (let i = 0; i < tries; ++i) {
    const value = await check();
    if (value) return value;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`gave up waiting for ${what}`);
}

// An X display of our own: Xvfb picks a free number and writes it to fd 3.
async function startXvfb() {
  const child = start('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                      { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    child.on('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
  });
  return { display, stop: () => stop(child) };
}

// A PulseAudio with one null sink, on a socket in a folder of our own.
async function startPulse() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortelle-pulse-'));
  const socket = path.join(folder, 'native');
  const env = { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder, XDG_CONFIG_HOME: folder };
  const child = start('pulseaudio', ['--daemonize=no', '--exit-idle-time=-1', '-n', '--disable-shm',
                                     `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
                                     '--load=module-null-sink'], { env });
  await until('PulseAudio', () => fs.existsSync(socket));
  return {
    server: `unix:${socket}`,
    async stop() {
      await stop(child);
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

async function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// ---- Pictures -----------------------------------------------------------------------------------

// A screenshot's PNG (8 bits a channel, RGB or RGBA, not interlaced) as { width, height, data }
// with RGBA bytes, top row first.
export function decodePng(bytes) {
  let at = 8, width = 0, height = 0, type = 0;
  const parts = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (type !== 2 && type !== 6)) throw new Error('unexpected PNG layout');
    } else if (kind === 'IDAT') parts.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const data = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? row[i - channels] : 0, up = previous[i], corner = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      row[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      data[o] = row[x * channels];
      data[o + 1] = row[x * channels + 1];
      data[o + 2] = row[x * channels + 2];
      data[o + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    [previous, row] = [row, previous];
  }
  return { width, height, data };
}

// ---- What every page runs before the app starts -------------------------------------------------

// Runs in the page (in every engine): the log hook, the store as the test wants it, a script, and a
// coarse pointer where the engine cannot be told to report one; then the app is let go.
async function preparePage(setup) {
  if (!window.vortelleTestLog) {
    window.vortelleTestLog = [];
    window.vortelleTestErrors = [];
    for (const level of ['log', 'info', 'warn', 'error']) {
      const write = console[level].bind(console);
      console[level] = (...parts) => {
        const line = parts.map(String).join(' ');
        window.vortelleTestLog.push(line);
        if (level === 'error') window.vortelleTestErrors.push(line);
        write(...parts);
      };
    }
    window.addEventListener('error', (event) => window.vortelleTestErrors.push(`page error: ${event.message}\n${event.error?.stack || ''}`));
    window.addEventListener('unhandledrejection', (event) => window.vortelleTestErrors.push(`unhandled: ${event.reason}`));
  }
  if (setup.fresh) {
    localStorage.clear();
    const databases = indexedDB.databases ? await indexedDB.databases() : [];
    await Promise.all(databases.map((database) => new Promise((resolve) => {
      const request = indexedDB.deleteDatabase(database.name);
      request.onsuccess = request.onerror = request.onblocked = resolve;
    })));
  }
  if (setup.tutorialSeen && localStorage.getItem('vortelle:prefs.json') === null)
    localStorage.setItem('vortelle:prefs.json', '{"tutorialShown": 1}');
  for (const [key, value] of Object.entries(setup.store || {})) localStorage.setItem(key, value);
  if (setup.script) window.vortelleScript = setup.script;
  // Downloads the page starts are kept here ({ name, type, size } once read) instead of being
  // saved: the engines here have no share sheet, so that is how the page hands a file over.
  if (setup.catchFiles) {
    window.vortelleTestFiles = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function() {
      if (!this.download) return click.call(this);
      const file = { name: this.download };
      window.vortelleTestFiles.push(file);
      fetch(this.href).then((response) => response.blob()).then((blob) => Object.assign(file, { type: blob.type, size: blob.size }));
    };
  }
  if (setup.coarse) {
    const own = window.matchMedia.bind(window);
    window.matchMedia = (query) => (/pointer:\s*coarse/.test(query) ? { matches: true, media: query } : own(query));
  }
  window.vortelleLoad();
}

function drainLog() {
  return { lines: window.vortelleTestLog.splice(0), errors: window.vortelleTestErrors.splice(0) };
}

// ---- The page every engine gives ----------------------------------------------------------------

class AppPage {
  constructor(engine, driver) {
    this.engine = engine;
    this.driver = driver;  // the engine's own: evaluate, screenshot, pointer, keys, resize, close
    this.log = [];
    this.errors = [];
    this.size = null;      // the page's CSS size, once open
  }

  get name() { return this.engine.name; }

  // Opens the app at `url` (a new load of the page: the first, or a reload). `query` adds host
  // options, `hash` a fragment; `fresh` empties the origin's storage first; `store` puts keys in
  // it; `script` is an input script for this load (JSON Lines as objects); `catchFiles` keeps the
  // page's downloads in window.vortelleTestFiles; `coarse: false` leaves an engine that
  // cannot be told of a touch screen with its own fine pointer. Unless `firstStart`,
  // the store holds the mark that the tutorial was seen.
  async open(url, { query = {}, hash = '', fresh = false, store, script, firstStart = false, catchFiles = false,
              coarse = true } = {}) {
    if (this.size) await this.drain();
    const search = new URLSearchParams({ step: '1', hold: '1', 'fixed-dt': '0.016', seed: '7', ...query });
    await this.driver.navigate(`${url}?${search}${hash}`);
    await this.driver.evaluate(preparePage, {
      fresh, store, catchFiles, tutorialSeen: !firstStart, coarse: coarse && this.engine.fakesCoarsePointer,
      script: script && script.map((line) => JSON.stringify(line)).join('\n'),
    });
    // Until the app has started, or the page can tell why it never will (an error, its own message).
    const notStarted = await this.driver.evaluate(() => new Promise((resolve) => {
      const message = document.getElementById('message');
      const check = () => {
        if (window.vortelleStarted) resolve(null);
        else if (window.vortelleTestErrors.some((line) => /^(page error|unhandled):/.test(line)) ||
                 message.style.display === 'flex')
          resolve(`the app did not start: ${message.textContent || window.vortelleTestErrors.join('\n')}`);
        else setTimeout(check, 20);
      };
      check();
    }));
    if (notStarted) {
      await this.drain();
      throw new Error(notStarted);
    }
    this.size = await this.evaluate(() => ({ width: innerWidth, height: innerHeight }));
    await this.drain();
  }

  async evaluate(fn, ...args) { return this.driver.evaluate(fn, ...args); }

  // The page turned or resized to about `width` x `height` CSS px (WebKit keeps its least width).
  async resize(width, height) {
    await this.driver.resize(Math.max(width, this.engine.traits.minWidth), height);
    this.size = await this.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  }

  async drain() {
    const { lines, errors } = await this.driver.evaluate(drainLog);
    this.log.push(...lines);
    this.errors.push(...errors);
  }

  async runFrames(count) {
    const { lines, errors, stopped } = await this.driver.evaluate(async (n) => {
      // A page error stops the app's frames for good, and a page whose frames stopped coming (the
      // engine paused its animation frames, the app's loop ended) never answers: end the wait with
      // what the page looked like, so the case fails with a cause instead of the driver's timeout.
      const ran = Module.vortelleFrames || 0;
      let answer;
      const fault = () => answer('a page error');
      const stalled = setTimeout(() => answer(`no answer: ${(Module.vortelleFrames || 0) - ran} of ${n} frames ran; ` +
                                              `hidden ${document.hidden}, finished ${!!window.vortelleFinished}`),
                                 60000 + 2000 * n);  // far beyond a slow machine's frames: only a stop ends here
      window.addEventListener('error', fault);
      window.addEventListener('unhandledrejection', fault);
      const stopped = await new Promise((resolve) => {
        answer = resolve;
        Module.vortelleRunFrames(n).then(() => resolve(null));
      });
      clearTimeout(stalled);
      window.removeEventListener('error', fault);
      window.removeEventListener('unhandledrejection', fault);
      return { lines: window.vortelleTestLog.splice(0), errors: window.vortelleTestErrors.splice(0), stopped };
    }, count);
    this.log.push(...lines);
    this.errors.push(...errors);
    if (stopped) throw new Error(`the page's frames stopped (${stopped}): ${[...this.errors, ...this.log.slice(-10)].join('\n')}`);
  }

  // Runs frames until the main scene draws (the loading scene's bursts included), then `more`.
  async startFluid(more = 0) {
    for (let i = 0; i < 200 && !(await this.evaluate(() => window.vortelleStartupMs !== undefined)); ++i)
      await this.runFrames(1);
    if (more > 0) await this.runFrames(more);
  }

  // Runs frames until a log line matches `wanted` (a RegExp or the line's start); the line, or null.
  async framesUntilLogged(wanted, limit = 60) {
    const matches = (line) => (wanted instanceof RegExp ? wanted.test(line) : line.startsWith(wanted));
    for (let i = 0; i < limit && !this.log.some(matches); ++i) await this.runFrames(1);
    return this.log.find(matches) || null;
  }

  async readCanvas() { return decodePng(await this.driver.screenshot()); }

  // Where the interface object at `path` is, in CSS pixels ("MenuButton", "Fluid/Speed" for a
  // menu row, "Presets/Save as .../InputField"); null when it is not shown.
  async controlBox(pathName) {
    return this.evaluate((name) => Module.vortelleControlBox(name), pathName);
  }

  async centreOf(pathName) { return centreOf(await this.controlBox(pathName), pathName); }

  // One finger along `from` to `to`, one frame a step: down, `steps` moves, `hold` frames held
  // still at the end (a scroll view stops gliding), then up and one frame for the lift.
  async drag(from, to, steps = 8, hold = 0) {
    const at = (t) => [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
    await this.driver.pointer('down', ...at(0));
    await this.runFrames(1);
    for (let step = 1; step <= steps; ++step) {
      await this.driver.pointer('move', ...at(step / steps));
      await this.runFrames(1);
    }
    for (let frame = 0; frame < hold; ++frame) {
      await this.driver.pointer('move', ...to);
      await this.runFrames(1);
    }
    await this.driver.pointer('up', ...to);
    await this.runFrames(1);
  }

  // A finger down for one frame, then lifted, and one frame for the lift.
  async tap(x, y) {
    await this.driver.pointer('down', x, y);
    await this.runFrames(1);
    await this.driver.pointer('up', x, y);
    await this.runFrames(1);
  }

  // Keys typed into whatever has the focus, one frame after each.
  async type(text) {
    for (const key of text) {
      await this.driver.key(key);
      await this.runFrames(1);
    }
  }

  // The settings document as the page stored it (null when nothing is stored).
  async storedSettings() {
    return this.evaluate(() => {
      const text = localStorage.getItem('vortelle:prefs.json');
      return text ? JSON.parse(JSON.parse(text).settings || 'null') : null;
    });
  }

  async close() { await this.driver.close(); }
}

// ---- Chromium over CDP, Firefox over BiDi (puppeteer-core) --------------------------------------

class PuppeteerDriver {
  constructor(page, context, touch) {
    this.page = page;
    this.context = context;
    this.touch = touch;  // (kind, x, y) → the engine's own touch input
  }
  async navigate(url) { await this.page.goto(url, { waitUntil: 'load' }); }
  async evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
  async screenshot() {
    return Buffer.from(await this.page.screenshot({ encoding: 'base64', captureBeyondViewport: false }), 'base64');
  }
  async pointer(kind, x, y) { await this.touch(kind, x, y); }
  async resize(width, height) { await this.page.setViewport({ ...this.page.viewport(), width, height }); }
  async key(key) { await this.page.keyboard.type(key); }
  async close() { await (this.context ? this.context.close() : this.page.close()); }
}

async function chromiumTouch(page) {
  const cdp = await page.createCDPSession();
  const type = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' };
  return (kind, x, y) => cdp.send('Input.dispatchTouchEvent',
                                  { type: type[kind], touchPoints: kind === 'up' ? [] : [{ x, y, id: 0 }] });
}

// Puppeteer's touchscreen fails in Firefox (its altitudeAngle): BiDi's own actions, without one.
function firefoxTouch(page) {
  const context = page.mainFrame().browsingContext;
  const act = (actions) => context.performActions([{ type: 'pointer', id: 'finger0', parameters: { pointerType: 'touch' }, actions }]);
  const place = (x, y) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' });
  return (kind, x, y) => {
    if (kind === 'down') return act([place(x, y), { type: 'pointerDown', button: 0 }]);
    if (kind === 'move') return act([place(x, y)]);
    return act([{ type: 'pointerUp', button: 0 }]);
  };
}

// ---- WebKitGTK over classic WebDriver -----------------------------------------------------------

class WebDriverSession {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }
  static async create(base, capabilities) {
    const answer = await WebDriverSession.request(base, 'POST', '/session', { capabilities });
    return new WebDriverSession(base, answer.sessionId);
  }
  static async request(base, method, route, body) {
    const response = await fetch(`${base}${route}`, {
      method, headers: { 'content-type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    }).catch((error) => {  // fetch's own message ("fetch failed") says nothing of why
      throw new Error(`WebDriver ${method} ${route}: ${error.message} (${error.cause?.code || error.cause?.message || error.cause})`);
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${route}: ${value?.error} ${value?.message}`);
    return value;
  }
  send(method, route, body) { return WebDriverSession.request(this.base, method, `/session/${this.id}${route}`, body); }
}

class WebKitDriver {
  constructor(session) {
    this.session = session;
  }
  async navigate(url) { await this.session.send('POST', '/url', { url }); }
  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn.toString()})(...arguments[0]))
        .then((value) => done({ value: value === undefined ? null : value }), (error) => done({ error: String(error && error.stack || error) }));`;
    const answer = await this.session.send('POST', '/execute/async', { script, args: [args] });
    if (answer && answer.error) throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  }
  async screenshot() { return Buffer.from(await this.session.send('GET', '/screenshot'), 'base64'); }
  // The window's outer size: the page gets what its frame leaves.
  async resize(width, height) {
    const [oldWidth, oldHeight, frame] = await this.evaluate(() => [innerWidth, innerHeight, outerHeight - innerHeight]);
    await this.session.send('POST', '/window/rect', { width, height: height + frame });
    // The window manager answers before the page sees its new size (on a busy machine, frames later):
    // wait for the page's own size to change.
    if (width === oldWidth && height === oldHeight) return;
    for (let i = 0; i < 200; ++i) {
      const [w, h] = await this.evaluate(() => [innerWidth, innerHeight]);
      if (w !== oldWidth || h !== oldHeight) return;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  async pointer(kind, x, y) {
    const place = { type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y), origin: 'viewport' };
    const actions = kind === 'down' ? [place, { type: 'pointerDown', button: 0 }]
                  : kind === 'move' ? [place] : [{ type: 'pointerUp', button: 0 }];
    await this.session.send('POST', '/actions',
                            { actions: [{ type: 'pointer', id: 'finger0', parameters: { pointerType: 'touch' }, actions }] });
  }
  async key(key) {
    await this.session.send('POST', '/actions', { actions: [{ type: 'key', id: 'keys', actions: [
      { type: 'keyDown', value: key }, { type: 'keyUp', value: key }] }] });
  }
  async close() {}
}

const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// ---- Engines ------------------------------------------------------------------------------------

// A running browser of engine `name` ('chromium', 'firefox', 'webkit') with pages of the app of
// `width` x `height` CSS px (WebKit's at least 447 wide). Close it when done.
export async function openEngine(name, { width = 180, height = 390 } = {}) {
  const engine = { name, traits: traits[name], fakesCoarsePointer: false, helpers: [] };
  engine.close = async () => {
    await engine.browserClose?.();
    for (const helper of engine.helpers.reverse()) await helper.stop();
  };
  try {
    if (name === 'chromium') await openChromium(engine, width, height);
    else if (name === 'firefox') await openFirefox(engine, width, height);
    else if (name === 'webkit') await openWebKit(engine, Math.max(width, traits.webkit.minWidth), height);
    else throw new Error(`no engine ${name}`);
  } catch (error) {
    await engine.close();
    throw error;
  }
  return engine;
}

async function openChromium(engine, width, height) {
  const browser = await launchBrowser();
  engine.browser = browser;
  engine.browserClose = () => browser.close();
  // A touch screen of a phone: touch events, a coarse pointer.
  engine.newPage = async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    return new AppPage(engine, new PuppeteerDriver(page, context, await chromiumTouch(page)));
  };
}

async function openFirefox(engine, width, height) {
  const xvfb = await startXvfb();
  engine.helpers.push(xvfb);
  const pulse = await startPulse();
  engine.helpers.push(pulse);
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: true,
    env: { ...process.env, DISPLAY: xvfb.display, PULSE_SERVER: pulse.server },
    // A phone's coarse pointer and touch events (on a desktop Firefox reports a fine pointer).
    extraPrefsFirefox: { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1,
                         'dom.w3c_touch_events.enabled': 1 },
  });
  engine.browser = browser;
  engine.browserClose = () => browser.close();
  engine.newPage = async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    return new AppPage(engine, new PuppeteerDriver(page, context, firefoxTouch(page)));
  };
}

// WebKitGTK 2.50's JavaScriptCore now and then runs the app's WebAssembly wrongly while it moves
// functions to optimised code on its helper threads: a local comes out garbage (the font's size in
// the first frame), a load traps (the audio callback, the picture decoder), or the page hangs in a
// loop that never ends. About one fresh page in fifty failed so with its own settings on an idle
// machine. With loop OSR off the traps went (none in 840 pages) but hangs were left (3 in those
// pages, each once the sound had started); compiling in the foreground as well, nothing failed in
// 480 pages (180 of them of a build that failed one page in 35 without) and 36 tables
// (webkit-fault.mjs measures it).
// VORTELLE_WEBKIT_JIT=default keeps the engine's own settings, to see whether a newer WebKitGTK still
// needs this.
function webKitJitSettings() {
  if (process.env.VORTELLE_WEBKIT_JIT === 'default') return {};
  return { JSC_useConcurrentJIT: 'false', JSC_useWasmOSR: 'false', JSC_useWasmIPIntLoopOSR: 'false',
           JSC_useWasmLLIntLoopOSR: 'false' };
}

async function openWebKit(engine, width, height) {
  const xvfb = await startXvfb();
  engine.helpers.push(xvfb);
  const pulse = await startPulse();
  engine.helpers.push(pulse);
  const port = await freePort();
  const env = { ...process.env, ...webKitJitSettings(), DISPLAY: xvfb.display, PULSE_SERVER: pulse.server };
  const driver = start('WebKitWebDriver', [`--port=${port}`], { env });
  engine.helpers.push({ stop: () => stop(driver) });
  const base = `http://127.0.0.1:${port}`;
  await until('WebKitWebDriver', () => fetch(`${base}/status`).then((r) => r.ok, () => false));
  const session = await WebDriverSession.create(base, { alwaysMatch: {
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary: process.env.MINIBROWSER || miniBrowser, args: ['--automation'] },
  } });
  engine.browserClose = () => session.send('DELETE', '').catch(() => {});
  await session.send('POST', '/timeouts', { script: 600000, pageLoad: 120000 });
  await session.send('POST', '/window/rect', { width, height: height + 60 });  // its frame takes some
  // No way to tell WebKitGTK it has a touch screen: the page is told that its pointer is coarse.
  engine.fakesCoarsePointer = true;
  // One window for the whole run: a page of the app is the same window, loaded anew.
  engine.newPage = async () => new AppPage(engine, new WebKitDriver(session));
}
