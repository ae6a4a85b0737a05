#!/usr/bin/env node
// The web build's frame cost in Chromium (SwiftShader) at a 540 x 1170 page, against a floor: the
// very same sequence of draws, at the same target sizes, with a trivial copy shader into RGBA16F
// targets, replayed in a WebGL 2 context of the same page. Also the start-up time from navigation
// to the first fluid frame. Then the phone page: 390 x 844 CSS px at pixel ratio 2, default settings,
// a finger stirring, frames running free as a phone runs them, with "Adaptive quality" off and on
// side by side: frames a second and the step the governor settles at. Run after scripts/web-build;
// prints, the frame line last:
//   phone adaptive_off fps <a> canvas <w>x<h> ...
//   phone adaptive_on fps <b> canvas <w>x<h> settled <step line>
//   startup_ms <s>
//   frame_ms <x> floor_ms <y> ratio <x/y>
// Options: --frames N (measured frames, default 20); --phone-seconds S (measured seconds of each
// phone run, after twice as long to settle; default 10); --no-phone.
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser, openApp, root, runFrames, startFluid, startServer } from '../tests/web/harness.mjs';
import { openPhonePage, stir } from './phone_page.mjs';

const option = (name) => process.argv[process.argv.indexOf(name) + 1];
const frames = Number(option('--frames')) || 20;
const phoneSeconds = Number(option('--phone-seconds')) || 10;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Records the viewport of every draw while window.drawLog is a list. The viewport is tracked from the
// calls that set it rather than asked for, so recording adds no GL query to the frames it measures.
function recordDraws() {
  const proto = WebGL2RenderingContext.prototype;
  const viewport = proto.viewport;
  proto.viewport = function(x, y, w, h) {
    this.vortelleViewport = [w, h];
    return viewport.call(this, x, y, w, h);
  };
  for (const name of ['drawArrays', 'drawElements']) {
    const draw = proto[name];
    proto[name] = function(...args) {
      if (window.drawLog) window.drawLog.push(this.vortelleViewport || [this.drawingBufferWidth, this.drawingBufferHeight]);
      return draw.apply(this, args);
    };
  }
}

// Replays `draws` with a copy shader, `rounds` times; milliseconds per round.
function replay(draws, rounds) {
  const gl = new OffscreenCanvas(4, 4).getContext('webgl2');
  gl.getExtension('EXT_color_buffer_float');
  const compile = (type, text) => { const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; };
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl.VERTEX_SHADER, `#version 300 es
    out vec2 vUv; void main() { vec2 p = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 4.0 - 1.0;
    vUv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }`));
  gl.attachShader(program, compile(gl.FRAGMENT_SHADER, `#version 300 es
    precision highp float; in vec2 vUv; out vec4 fragColor; uniform sampler2D uSource;
    void main() { fragColor = texture(uSource, vUv); }`));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
  gl.useProgram(program);
  gl.bindVertexArray(gl.createVertexArray());
  const targets = new Map();
  const target = (w, h) => {
    const key = `${w}x${h}`;
    if (!targets.has(key)) {
      const pair = [0, 1].map(() => {
        const texture = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA16F, w, h);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        const framebuffer = gl.createFramebuffer();
        gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
        return { texture, framebuffer };
      });
      targets.set(key, pair);
    }
    return targets.get(key);
  };
  const round = () => {
    for (const [w, h] of draws) {
      const [into, from] = target(w, h);
      gl.bindFramebuffer(gl.FRAMEBUFFER, into.framebuffer);
      gl.viewport(0, 0, w, h);
      gl.bindTexture(gl.TEXTURE_2D, from.texture);
      gl.drawArrays(gl.TRIANGLES, 0, 3);
    }
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.FLOAT, new Float32Array(4));  // waits for the draws
  };
  round();  // compiles and allocates
  const start = performance.now();
  for (let i = 0; i < rounds; ++i) round();
  return (performance.now() - start) / rounds;
}

// Counts the page's animation frames (the app draws one per frame it runs).
function countFrames() {
  const request = window.requestAnimationFrame.bind(window);
  window.vortelleFrames = 0;
  window.requestAnimationFrame = (callback) => request((time) => { window.vortelleFrames++; callback(time); });
}

// One phone run in a fresh browser context (its own storage): the built-in settings with
// "Adaptive quality" as asked, stirred in circles the whole time.
async function phoneRun(browser, url, adaptive) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const settings = JSON.parse(fs.readFileSync(path.join(root, 'settings', 'data', 'settings.json'), 'utf8'));
    settings.sections.Device['Adaptive quality'].current = adaptive;
    const prefs = JSON.stringify({ tutorialShown: 1, settings: JSON.stringify(settings) });
    await page.evaluateOnNewDocument(countFrames);
    const log = await openPhonePage(page, url, prefs);
    const stopStirring = await stir(page);
    await sleep(2 * phoneSeconds * 1000);  // the governor finds its step
    const first = await page.evaluate(() => window.vortelleFrames);
    const started = Date.now();
    await sleep(phoneSeconds * 1000);
    const fps = (await page.evaluate(() => window.vortelleFrames) - first) / ((Date.now() - started) / 1000);
    await stopStirring();
    const view = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      return { w: canvas.width, h: canvas.height, cssW: box.width, cssH: box.height, innerW: innerWidth, innerH: innerHeight };
    });
    const steps = log.filter((line) => line.startsWith('Adaptive quality:'));
    const fills = view.cssW === view.innerW && view.cssH === view.innerH &&
                  Math.abs(view.w / view.h - view.cssW / view.cssH) < 0.01;
    console.log(`phone adaptive_${adaptive ? 'on' : 'off'} fps ${fps.toFixed(1)} canvas ${view.w}x${view.h} ` +
                `css ${view.cssW}x${view.cssH} fills ${fills ? 'yes' : 'no'} steps ${steps.length}` +
                (adaptive ? ` settled "${steps.length ? steps[steps.length - 1] : 'no step'}"` : ''));
  } finally {
    await context.close();
  }
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(recordDraws);
  await openApp(browser, server.url, { width: 540, height: 1170, page });
  await startFluid(page, 10);
  const startup = await page.evaluate(() => window.vortelleStartupMs);
  await runFrames(page, 5);  // warm
  // The floor replays the draws of the very frames measured: the first frames of the fluid still
  // carry the loading scene's bursts, several times a settled frame's draws at the dye's size.
  await page.evaluate(() => { window.drawLog = []; });
  const started = Date.now();
  await runFrames(page, frames);
  const frameMs = (Date.now() - started) / frames;
  const draws = await page.evaluate(() => { const log = window.drawLog; window.drawLog = null; return log; });
  const floorMs = await page.evaluate(replay, draws, 3) / frames;
  await page.close();
  // The phone runs come after, so the figures above are measured as they always were.
  if (!process.argv.includes('--no-phone'))
    for (const adaptive of [false, true]) await phoneRun(browser, server.url, adaptive);
  console.log(`draws_per_frame ${(draws.length / frames).toFixed(1)}`);
  console.log(`startup_ms ${startup.toFixed(0)}`);
  console.log(`frame_ms ${frameMs.toFixed(1)} floor_ms ${floorMs.toFixed(1)} ratio ${(frameMs / floorMs).toFixed(2)}`);
} finally {
  await browser.close();
  server.stop();
}
