#!/usr/bin/env node
// The web build's start-up in Chromium (SwiftShader) at a 540 x 1170 page, as a first visit meets
// it: a fresh browser profile (nothing cached, no service worker), frames at the browser's own
// pace. Time is taken from navigation; the median of the runs, then each phase's moment:
//   phases_ms app_script <t> wasm_ready <t> data_ready <t> context <t> shaders <sum> first_frame <t>
//   startup_ms <first fluid frame> (target 600)
// Options: --runs N (default 5); --compare SITE measures another built site (an older build) in
// turns with this one, in the same run, and prints its lines after this one's. Run after
// scripts/web-build.
import { launchBrowser, siteDir, startServer } from '../tests/web/harness.mjs';

const option = (name) => { const at = process.argv.indexOf(name); return at > 0 ? process.argv[at + 1] : undefined; };
const runs = Number(option('--runs')) || 5;
const sites = [siteDir, option('--compare')].filter(Boolean);

// Marks the moments the bench reports, on the page's own clock (milliseconds since navigation).
function instrument() {
  const marks = (window.vortelleMarks = { shaders: 0 });
  const instantiate = (name) => {
    const real = WebAssembly[name];
    WebAssembly[name] = function(...args) {
      return real.apply(this, args).then((result) => { marks.wasm_ready ??= performance.now(); return result; });
    };
  };
  // The page logs the first fluid frame as it is handed to the browser.
  const log = console.log;
  console.log = function(...args) {
    if (String(args[0]).startsWith('first fluid frame')) marks.first_frame ??= performance.now();
    return log.apply(this, args);
  };
  instantiate('instantiateStreaming');
  instantiate('instantiate');
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(...args) {
    if (this.id === 'canvas') marks.context ??= performance.now();
    return getContext.apply(this, args);
  };
  // Shader work blocks where the program's state is first asked for; all of it is summed.
  const proto = WebGL2RenderingContext.prototype;
  for (const name of ['compileShader', 'linkProgram', 'getShaderParameter', 'getProgramParameter']) {
    const real = proto[name];
    proto[name] = function(...args) {
      const start = performance.now();
      try { return real.apply(this, args); } finally { marks.shaders += performance.now() - start; }
    };
  }
}

const servers = await Promise.all(sites.map((site) => startServer(site)));
const browser = await launchBrowser();
const results = sites.map(() => []);
try {
  for (let run = 0; run < runs; ++run) {
    for (const [which, server] of servers.entries()) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.evaluateOnNewDocument(instrument);
      await page.evaluateOnNewDocument(() => {
        if (location.protocol === 'http:') localStorage.setItem('vortelle:prefs.json', '{"tutorialShown": 1}');
      });
      await page.setViewport({ width: 540, height: 1170, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForFunction(() => window.vortelleMarks.first_frame !== undefined, { timeout: 60000, polling: 50 });
      results[which].push(await page.evaluate(() => {
        const resource = (file) => performance.getEntriesByType('resource').find((e) => e.name.endsWith(file))?.responseEnd;
        return { app_script: resource('/vortelle.js'), ...window.vortelleMarks, data_ready: resource('/vortelle.data') };
      }));
      await context.close();
    }
  }
} finally {
  await browser.close();
  for (const server of servers) server.stop();
}
const phases = ['app_script', 'wasm_ready', 'data_ready', 'context', 'shaders', 'first_frame'];
for (const [which, site] of sites.entries()) {
  const median = (name) => {
    const sorted = results[which].map((r) => r[name] ?? NaN).sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
  };
  if (which > 0) console.log(`compared: ${site}`);
  console.log('phases_ms ' + phases.map((name) => `${name} ${median(name).toFixed(0)}`).join(' '));
  console.log(`startup_ms ${median('first_frame').toFixed(0)} (target 600, runs ${runs})`);
}
