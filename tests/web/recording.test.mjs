// Recording in the browser: the Rec button films the app's view (without the interface) and records
// the app's own sound through the page's MediaRecorder, and the page hands the file over (a download here: headless Chromium on
// Linux has no share sheet). The file is checked with Debian's ffprobe and ffmpeg. A browser that
// cannot record resets the button and says why.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { catchDownloads, drag, framesUntilLogged, openApp, readCanvas, runFrames, sharedBrowser, startFluid, tapControl } from './harness.mjs';

const session = sharedBrowser();
const frameSeconds = 1 / 30;
// A small page, so the browser films and encodes few pixels.
const screen = { width: 200, height: 390 };


function probe(file) {
  const text = execFileSync('ffprobe', ['-v', 'error', '-count_packets', '-show_streams', '-of', 'json', file]);
  return JSON.parse(text).streams;
}

// The loudest sample of the file's sound, in dB below full scale (ffmpeg's volumedetect).
function peakDecibels(file) {
  const run = spawnSync('ffmpeg', ['-nostats', '-hide_banner', '-i', file, '-vn', '-af', 'volumedetect', '-f', 'null', '-'],
                        { encoding: 'utf8' });
  const found = run.stderr.match(/max_volume: (-?[\d.]+|-inf) dB/);
  assert.ok(found, run.stderr);
  return found[1] === '-inf' ? -Infinity : Number(found[1]);
}

// The last picture of the video stream `video` (ffprobe's), decoded by ffmpeg: { width, height, data }
// in RGB. Its last half second is decoded (all of it where the length is unknown): the sound may run
// on after the last picture, so the file's own end is no guide.
function lastFrame(file, video) {
  const { width, height } = video, size = width * height * 3;
  const from = Math.max(0, (Number(video.duration) || 0) - 0.5);
  const data = execFileSync('ffmpeg', ['-v', 'error', '-ss', String(from), '-i', file, '-an', '-f', 'rawvideo',
                                       '-pix_fmt', 'rgb24', '-'], { maxBuffer: 1024 * size });
  assert.ok(data.length >= size && data.length % size === 0, `${data.length} bytes of pictures`);
  return { width, height, data: data.subarray(data.length - size), channels: 3 };
}

// Mean difference (0..255 a channel) of two pictures over a rectangle [x0, x1) x [y0, y1).
function areaDifference(a, b, [x0, y0, x1, y1]) {
  let sum = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x)
      for (let c = 0; c < 3; ++c)
        sum += Math.abs(a.data[(y * a.width + x) * a.channels + c] - b.data[(y * b.width + x) * b.channels + c]);
  return sum / ((x1 - x0) * (y1 - y0) * 3);
}

// Where the page draws its interface over the fluid while recording (the red dot, the Shot and Rec
// buttons), and a calm stretch of fluid beside it; canvas pixels.
const interfaceAreas = { 'red dot': [54, 38, 59, 43], 'Shot button': [128, 45, 184, 62], 'Rec button': [128, 82, 184, 95] };
const calmFluid = [2, 2, 30, 180];

// Counts the page's pixel read-backs: the browser films a copy of the canvas, so the app must not read it back.
function countReadBacks() {
  const proto = WebGL2RenderingContext.prototype, readPixels = proto.readPixels;
  window.readBacks = 0;
  proto.readPixels = function(...args) { ++window.readBacks; return readPixels.apply(this, args); };
}

test('two seconds of stirring give a file of the fluid without the interface, with its sound; a press while it is finishing does nothing', async () => {
  const downloads = await catchDownloads(session.browser);
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument(countReadBacks);
  const { log, errors } = await openApp(session.browser, session.server.url, { page, ...screen, query: { 'fixed-dt': String(frameSeconds) } });
  await startFluid(page, 40);  // the loading panel has gone

  const readBacksBefore = await page.evaluate(() => window.readBacks);
  await tapControl(page, 'RecBtn');  // also the gesture that starts the sound
  let frames = 2;
  for (let round = 0; frames * frameSeconds < 2; ++round) {
    await drag(page, [[[30, 200 + round % 4 * 30], [150, 330]]], 4);
    frames += 5;
  }
  const onPage = { ...(await readCanvas(page)), channels: 4 };
  const dot = onPage.data.subarray((40 * onPage.width + 56) * 4);
  assert.ok(dot[0] > 180 && dot[1] < 100, `the red dot is not where the test expects it: ${dot.subarray(0, 3)}`);
  // Two presses in one frame: the first stops, the second comes while the stop is finishing.
  await page.keyboard.press('F10');
  await page.keyboard.press('F10');
  await runFrames(page, 1);
  assert.equal(await page.evaluate(() => window.readBacks), readBacksBefore, 'pixels read back while recording');
  const { name, file } = await downloads.next();
  await runFrames(page, 3);  // the app hears that the page is done

  assert.match(name, /^Vortelle \d{4}-\d\d-\d\d \d\d-\d\d-\d\d\.(mp4|webm)$/);
  const streams = probe(file);
  const video = streams.find((s) => s.codec_type === 'video'), audio = streams.find((s) => s.codec_type === 'audio');
  assert.ok(video && audio, JSON.stringify(streams.map((s) => s.codec_type)));
  assert.ok(Number(video.nb_read_packets) >= 10, `${video.nb_read_packets} pictures`);
  // The canvas's size: the screen's proportions, unstretched.
  assert.equal(`${video.width} x ${video.height}`, `${onPage.width} x ${onPage.height}`);
  // The video shows the fluid as the page does, but not the interface drawn over it.
  const picture = lastFrame(file, video);
  assert.ok(areaDifference(picture, onPage, calmFluid) < 15, 'the video does not show the page\'s fluid');
  for (const [name, area] of Object.entries(interfaceAreas))
    assert.ok(areaDifference(picture, onPage, area) > 15, `the video shows the ${name}`);
  const peak = peakDecibels(file);
  assert.ok(peak > -50, `peak ${peak} dB`);

  assert.equal(log.filter((line) => line.startsWith('Recording started')).length, 1, log.join('\n'));
  assert.ok(log.includes(`Saved ${name} to downloads`), log.join('\n'));
  assert.equal(downloads.count(), 1);
  assert.deepEqual(errors, []);
  await page.close();
  await downloads.close();
});


test('two presses of Rec within one frame hand nothing over and say the recording was too short to keep', async () => {
  const downloads = await catchDownloads(session.browser);
  const { page, log, errors } = await openApp(session.browser, session.server.url,
                                              { ...screen, query: { 'fixed-dt': String(frameSeconds) } });
  await startFluid(page, 10);
  await page.keyboard.press('F10');
  await page.keyboard.press('F10');
  await framesUntilLogged(page, log, 'The recording was too short to keep');
  await runFrames(page, 3);
  assert.equal(log.filter((line) => line.startsWith('Recording started')).length, 1, log.join('\n'));
  assert.ok(!log.some((line) => line.startsWith('Saved')), log.join('\n'));
  assert.equal(downloads.count(), 0);
  assert.deepEqual(errors, []);
  await page.close();
  await downloads.close();
});

test('a browser without MediaRecorder, and a recorder that fails, reset the button and say why', async () => {
  const { page, log } = await openApp(session.browser, session.server.url, screen);
  await startFluid(page, 40);
  await page.evaluate(() => { window.keptRecorder = window.MediaRecorder; delete window.MediaRecorder; });
  await tapControl(page, 'RecBtn');
  await runFrames(page, 2);
  assert.ok(log.includes('The recording could not be started: this browser cannot record video (no MediaRecorder)'),
            log.join('\n'));

  // The real recorder again, kept at hand so that it can fail in the middle of a recording.
  await page.evaluate(() => {
    window.MediaRecorder = class extends window.keptRecorder {
      constructor(...args) { super(...args); window.lastRecorder = this; }
    };
  });
  await tapControl(page, 'RecBtn');
  assert.equal(log.filter((line) => line.startsWith('Recording started')).length, 1, log.join('\n'));
  await runFrames(page, 3);
  await page.evaluate(() => window.lastRecorder.dispatchEvent(new Event('error')));
  assert.ok(await framesUntilLogged(page, log, "The recording could not be finished: the browser's recorder failed"),
            log.join('\n'));
  await tapControl(page, 'RecBtn');  // ready again
  assert.equal(log.filter((line) => line.startsWith('Recording started')).length, 2, log.join('\n'));
  await page.close();
});

// Counts the copies of the app's canvas into another canvas: the recording's pictures.
function countCopies() {
  const proto = CanvasRenderingContext2D.prototype, drawImage = proto.drawImage;
  window.copies = 0;
  proto.drawImage = function(source, ...rest) {
    if (source === window.Module.canvas) ++window.copies;
    return drawImage.call(this, source, ...rest);
  };
}

test('at 62.5 frames a second the view is copied 30 times a second of the app\'s time', async () => {
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument(countCopies);
  const { log } = await openApp(session.browser, session.server.url, { page, ...screen, query: { 'fixed-dt': '0.016' } });
  await startFluid(page, 10);
  await tapControl(page, 'RecBtn');
  assert.equal(log.filter((line) => line.startsWith('Recording started')).length, 1, log.join('\n'));
  const before = await page.evaluate(() => window.copies);
  await runFrames(page, 50);  // 0.8 s: 24 frames of the video
  const copies = await page.evaluate(() => window.copies) - before;
  assert.ok(copies >= 23 && copies <= 25, `${copies} copies in 50 frames`);
  await page.close();  // the recording goes with the page
});
