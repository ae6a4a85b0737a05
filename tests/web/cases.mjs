// What a user meets on every phone, one table run in each browser engine (VORTELLE_ENGINE:
// chromium, firefox or webkit; CTest runs it once per engine). One browser for all cases; each case
// starts from an empty store. Coordinates are fractions of the page, or a control's own box found
// by its name through the app's interface tree, since the engines' pages differ in size.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { brightness, difference, startServer } from './harness.mjs';
import { openEngine } from './engines.mjs';

const engineName = process.env.VORTELLE_ENGINE || 'chromium';
let engine, server;
before(async () => {
  server = await startServer();
  engine = await openEngine(engineName);
});
after(async () => {
  await engine?.close();
  server?.stop();
});

const noErrors = (page) => {
  assert.deepEqual(page.errors, []);
  assert.ok(!page.log.some((line) => line.startsWith('Exception in')), page.log.join('\n'));
};

// A point of the page at fractions of its width and height.
const at = (page, fx, fy) => [Math.round(page.size.width * fx), Math.round(page.size.height * fy)];

async function openMenu(page, frames = 30) {
  await page.tap(...await page.centreOf('MenuButton'));
  await page.runFrames(frames);  // its animation
  assert.ok(await page.controlBox('menuWindow/Window'), 'the menu is open');
}

// The app's output node: counts its blocks and their loudest sample.
function listen() {
  const node = Module.SDL2.audio.scriptProcessorNode;
  const render = node.onaudioprocess;
  window.heard = { blocks: 0, peak: 0 };
  node.onaudioprocess = (event) => {
    render(event);
    ++window.heard.blocks;
    for (let c = 0; c < event.outputBuffer.numberOfChannels; ++c)
      for (const sample of event.outputBuffer.getChannelData(c)) window.heard.peak = Math.max(window.heard.peak, Math.abs(sample));
  };
}

const cases = {
  async 'the page starts and draws, and its Menu button is a finger wide'(page) {
    await page.open(server.url, { fresh: true });
    await page.startFluid(30);
    const picture = await page.readCanvas();
    noErrors(page);
    assert.equal(picture.width, page.size.width);
    const dye = brightness(picture, ...at(page, 0.5, 0.5), 60);
    assert.ok(dye > 20, `the middle of the page has brightness ${dye.toFixed(1)}`);
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction), 'none');
    // A phone's coarse pointer: 160 dpi sizes, every control at least 44 CSS px.
    assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
    const coarse = await page.controlBox('MenuButton');
    assert.ok(coarse.width >= 44 && coarse.height >= 44, `the Menu button is ${coarse.width} x ${coarse.height} CSS px`);
    if (engine.fakesCoarsePointer) {
      // This engine reports its own fine pointer when left alone: the desktop's 96 dpi sizes.
      await page.open(server.url, { coarse: false });
      await page.startFluid(1);
      assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), false);
      const fine = await page.controlBox('MenuButton');
      assert.ok(Math.abs(fine.width / coarse.width - 96 / 160) < 0.05, `fine ${fine.width} against coarse ${coarse.width}`);
    }
  },

  async 'a drag stirs the fluid near its path and little elsewhere'(page) {
    // Against an untouched run of the same seed and frames: only what the finger changed differs.
    const run = async (act) => {
      await page.open(server.url, { fresh: true });
      await page.startFluid(40);
      await act();
      return page.readCanvas();
    };
    const untouched = await run(() => page.runFrames(7 + 4));
    const touched = await run(async () => {
      await page.evaluate(() => {
        window.pressedBy = [];
        for (const kind of ['touchstart', 'mousedown']) document.addEventListener(kind, () => window.pressedBy.push(kind), true);
      });
      await page.drag(at(page, 0.33, 0.77), at(page, 0.67, 0.77), 5);  // seven frames
      await page.runFrames(4);
      // WebKit's driver presses with the mouse: the app takes the mouse as a finger of its own.
      assert.equal((await page.evaluate(() => window.pressedBy))[0], engine.traits.touch === 'touch' ? 'touchstart' : 'mousedown');
    });
    const near = difference(untouched, touched, ...at(page, 0.5, 0.77), 10);
    const far = difference(untouched, touched, ...at(page, 0.5, 0.23), 10);
    assert.ok(near > 8, `near the path the picture changed by ${near.toFixed(1)}`);
    assert.ok(near > 3 * far, `near ${near.toFixed(1)} against far ${far.toFixed(1)}`);
    noErrors(page);
  },

  async 'a tap opens the menu, and a setting changed there survives a reload'(page) {
    await page.open(server.url, { fresh: true });
    await page.startFluid(40);
    const closed = await page.readCanvas();
    await openMenu(page);
    const open = await page.readCanvas();
    assert.ok(difference(closed, open, ...at(page, 0.5, 0.6), 60) > 10, 'the menu shows over the fluid');
    // The "Enabled" check box of Bloom, tapped where the menu shows it (scrolled into view by a drag).
    const toggle = 'Bloom/Enabled/Toggle';
    const view = await page.controlBox('menuWindow/Window/scrollView');
    const across = Math.round(view.x + view.width / 2);
    for (let i = 0; i < 20 && !(await page.controlBox(toggle)); ++i)
      await page.drag([across, Math.round(view.y + view.height * 0.9)], [across, Math.round(view.y + view.height * 0.1)], 4, 3);
    await page.tap(...await page.centreOf(toggle));
    await page.runFrames(3);
    assert.equal((await page.storedSettings()).sections.Bloom.Enabled.current, true);

    await page.open(server.url);
    await page.startFluid(5);
    assert.equal((await page.storedSettings()).sections.Bloom.Enabled.current, true);
    noErrors(page);
  },

  async 'a preset saved with a typed name is listed after a reload, on a slow phone'(page) {
    // Ten frames a second: a tap, and each key, has one frame to land.
    await page.open(server.url, { fresh: true, query: { 'fixed-dt': '0.1' } });
    const presets = async () => (await page.storedSettings()).Presets['Choose ...'].all.map((preset) => preset.name);
    await page.startFluid(10);
    assert.ok(!(await presets()).includes('Drift'), 'no preset of that name is built in');
    await openMenu(page, 6);
    await page.tap(...await page.centreOf('Presets/Save as .../InputField'));
    await page.type('Drift');
    await page.tap(...await page.centreOf('Presets/Save as .../Accept'));

    await page.open(server.url);
    await page.startFluid(5);
    assert.ok((await presets()).includes('Drift'), (await presets()).join(', '));
    noErrors(page);
  },

  async 'sound starts with the first gesture and stirring is heard'(page) {
    await page.open(server.url, { fresh: true });
    await page.startFluid(40);
    assert.equal(await page.evaluate(() => Module.vortelleAudioStarted || false), false);
    if (engine.traits.soundWaitsForGesture)
      assert.equal(await page.evaluate(() => Module.vortelleAudioContext.state), 'suspended');
    await page.evaluate(listen);
    let heard;
    for (let round = 0; round < 30; ++round) {
      await page.drag(at(page, 0.17, 0.7 + (round % 4) * 0.05), at(page, 0.83, 0.8), 4);
      heard = await page.evaluate(() => window.heard);
      if (heard.blocks >= 12 && heard.peak > 0.001) break;
    }
    assert.equal(await page.evaluate(() => Module.vortelleAudioContext.state), 'running');
    assert.ok(heard.blocks >= 12, `${heard.blocks} blocks`);
    assert.ok(heard.peak > 0.001, `peak ${heard.peak}`);
    noErrors(page);
  },

  async 'the Rec button records in the format the browser writes, or says why it cannot'(page) {
    await page.open(server.url, { fresh: true, catchFiles: true, query: { 'fixed-dt': String(1 / 30) } });
    await page.startFluid(20);
    const rec = await page.centreOf('RecBtn');
    await page.tap(...rec);  // also the gesture that starts the sound
    const format = engine.traits.recordsAs;
    if (!format) {
      // No MediaRecorder format at all: the app says so and its button is ready again.
      const why = 'The recording could not be started: this browser can write neither MP4 nor WebM';
      assert.ok(await page.framesUntilLogged(why, 5), page.log.join('\n'));
      await page.tap(...rec);
      await page.runFrames(2);
      assert.equal(page.log.filter((line) => line === why).length, 2, page.log.join('\n'));
      return noErrors(page);
    }
    await page.drag(at(page, 0.17, 0.7), at(page, 0.83, 0.8), 30);  // a second of the app's time
    await page.tap(...rec);
    const saved = await page.framesUntilLogged(/^Saved .* to downloads$/, 120);
    assert.ok(saved, page.log.join('\n'));
    // No share sheet in this browser: the page's fallback, a download.
    assert.equal(await page.evaluate(() => typeof navigator.share), 'undefined');
    let file;
    for (let i = 0; i < 100 && !(file = (await page.evaluate(() => window.vortelleTestFiles))[0])?.size; ++i) await page.runFrames(1);
    assert.match(file.name, new RegExp(`^Vortelle \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.(${format})$`));
    assert.match(file.type, new RegExp(`^video/(${format})`));
    assert.ok(file.size > 1000, `${file.size} bytes`);
    assert.equal(saved, `Saved ${file.name} to downloads`);
    noErrors(page);
  },

  async 'after one load the page starts and draws with its server gone'(page) {
    // A server of its own (so an origin of its own), stopped: only the worker's cache can answer.
    const own = await startServer();
    try {
      await page.open(own.url);
      await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller)
          await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
      });
      own.stop();
      const reachable = await page.evaluate(() => fetch(`nothing-cached-${Math.random()}`).then(() => true, () => false));
      assert.equal(reachable, false, 'the server is gone');
      page.errors.length = 0;  // the refused fetch above may leave an error line
      await page.open(own.url);
      await page.startFluid(30);
      const dye = brightness(await page.readCanvas(), ...at(page, 0.5, 0.5), 60);
      assert.ok(dye > 20, `the middle of the page has brightness ${dye.toFixed(1)}`);
      noErrors(page);
    } finally {
      own.stop();
    }
  },

  async 'turned to landscape, the page fills the new shape and its menu opens within it'(page) {
    await page.open(server.url, { fresh: true });
    await page.startFluid(20);
    // Wider than high in every engine (WebKit's page is at least 447 wide to begin with).
    const { width, height } = page.size;
    await page.resize(Math.max(height, engine.traits.minWidth) + 60, Math.min(width, 300));
    await page.runFrames(10);
    assert.ok(page.size.width > page.size.height, `${page.size.width} x ${page.size.height}`);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [page.size.width, page.size.height], 'the canvas follows the page');
    const picture = await page.readCanvas();
    assert.equal(picture.width, page.size.width);
    const button = await page.controlBox('MenuButton');
    assert.ok(button.width >= 44 && button.height >= 44, `${button.width} x ${button.height}`);
    await openMenu(page);
    const menu = await page.controlBox('menuWindow/Window');
    assert.ok(menu.x >= 0 && menu.y >= 0 && menu.x + menu.width <= page.size.width + 1 && menu.y + menu.height <= page.size.height + 1,
              `the menu ${JSON.stringify(menu)} lies within ${page.size.width} x ${page.size.height}`);
    noErrors(page);
  },

  async 'a damaged store is kept aside and the app starts with defaults'(page) {
    const torn = '{"settings": "{\\"sections\\": {';  // cut off mid-write
    await page.open(server.url, { fresh: true, store: { 'vortelle:prefs.json': torn } });
    await page.startFluid(5);
    assert.ok(page.log.includes('Preference store unreadable, moved aside to prefs.json.corrupt'), page.log.join('\n'));
    assert.equal(await page.evaluate(() => localStorage.getItem('vortelle:prefs.json.corrupt')), torn);
    const settings = await page.storedSettings();
    assert.equal(settings.sections.Bloom.Enabled.current, false);
    assert.equal(settings.sections.Fluid.Speed.current, 1);
    noErrors(page);
  },
};

for (const [title, run] of Object.entries(cases)) {
  test(`${engineName}: ${title}`, async () => {
    const page = await engine.newPage();
    try {
      await run(page);
    } finally {
      await page.close();
    }
  });
}
