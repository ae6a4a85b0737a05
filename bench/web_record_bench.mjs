#!/usr/bin/env node
// What a recording costs the web page: its frame rate in Chromium (SwiftShader) at a 540 x 1170
// page with the default settings, with and without the browser's MediaRecorder filming the view (the
// canvas copied each video frame, before the interface is drawn) and recording the sound, side by
// side in one run. Rounds alternate between the two, so a drift of
// the machine falls on both alike; the figures are the medians of the rounds, since a shared machine's
// other work shows as single slow rounds. Run after scripts/web-build; prints a line per round, then:
//   page 540x1170, default settings: <a> fps not recording, <b> fps recording (<type>)
//   recording costs <c> % of the frame rate (target: at most 10 %)
// Options: --frames N (measured frames per round, default 30), --rounds N (default 10).
import { launchBrowser, openApp, runFrames, startFluid, startServer, tap } from '../tests/web/harness.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) || fallback : fallback;
}
const frames = option('--frames', 30), rounds = option('--rounds', 10);
const width = 540, height = 1170;

// Wall milliseconds of `frames` frames.
async function timeFrames(page) {
  const started = Date.now();
  await runFrames(page, frames);
  return Date.now() - started;
}

// The Rec button's key (F10), handled in the next frame.
async function pressRecord(page) {
  await page.keyboard.press('F10');
  await runFrames(page, 1);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b), middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'deny' });  // the clips themselves are not kept
  const { log } = await openApp(browser, server.url, { width, height, page });
  await page.evaluate(() => {
    window.delivered = 0;
    Module.vortelleRecordingDelivered = () => { ++window.delivered; };
  });
  await startFluid(page, 10);
  await tap(page, width / 2, height / 2);  // the gesture that starts the sound
  await runFrames(page, 20);  // warm: the first frames still carry the loading scene's bursts
  const idleRates = [], recordingRates = [];
  const fps = (ms) => 1000 * frames / ms;
  for (let round = 0; round < rounds; ++round) {
    const idleRound = await timeFrames(page);
    await pressRecord(page);
    await runFrames(page, 5);  // the encoder's start, a one-off like the file's finish, stays out
    const recordingRound = await timeFrames(page);
    console.log(`round ${round + 1}: ${fps(idleRound).toFixed(1)} fps not recording, ` +
                `${fps(recordingRound).toFixed(1)} fps recording`);
    idleRates.push(fps(idleRound));
    recordingRates.push(fps(recordingRound));
    await pressRecord(page);
    await page.waitForFunction((n) => window.delivered >= n, { timeout: 120000 }, round + 1);
    await runFrames(page, 2);  // the app hears that the page is done
  }
  const idle = median(idleRates), recording = median(recordingRates);
  const type = (log.find((line) => line.startsWith('Recording the canvas')) || 'no recording').replace('Recording the canvas at ', '');
  console.log(`page ${width}x${height}, default settings: ${idle.toFixed(1)} fps not recording, ` +
              `${recording.toFixed(1)} fps recording (${type})`);
  console.log(`recording costs ${(100 * (1 - recording / idle)).toFixed(1)} % of the frame rate (target: at most 10 %)`);
  await cdp.detach();
} finally {
  await browser.close();
  server.stop();
}
