#!/usr/bin/env node
// What an untouched screen costs: CPU time of the app's processes over 20 s of stirring, then, once
// the picture has settled ("Fluid at rest" in the log), over 20 s of idle; printed as a ratio.
// Desktop: the real binary, headless at 540 x 1170, frames running free (no fixed frame time), a
// scripted finger stirring. Web: the phone page (390 x 844 CSS px at pixel ratio 2) in Chromium on
// SwiftShader, the browser's processes together, stirred by real touch events. Prints:
//   desktop stir_cpu_per_s <a> idle_cpu_per_s <b> ratio <b/a> settled_after_s <s>
//   web stir_cpu_per_s <a> idle_cpu_per_s <b> ratio <b/a> settled_after_s <s>
// Options: --seconds S (each phase, default 20); --desktop-only; --web-only. Run after the desktop
// build (build/ or $BUILD_DIR) and, for the web line, scripts/web-build.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchBrowser, root, startServer } from '../tests/web/harness.mjs';
import { openPhonePage, stir } from './phone_page.mjs';

const option = (name) => process.argv[process.argv.indexOf(name) + 1];
const seconds = Number(option('--seconds')) || 20;
const settleLimit = 240;  // seconds to wait for the picture to settle
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const ticks = 100;  // clock ticks a second in /proc (USER_HZ)

// CPU seconds used so far by these processes and all their descendants.
function cpuSeconds(pids) {
  const all = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      all.set(Number(entry), { parent: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / ticks });
    } catch { /* gone meanwhile */ }
  }
  const wanted = new Set(pids);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, info] of all)
      if (!wanted.has(pid) && wanted.has(info.parent)) { wanted.add(pid); grew = true; }
  }
  let total = 0;
  for (const pid of wanted) total += all.get(pid)?.cpu ?? 0;
  return total;
}

// Waits until `hasLine()` or the limit; seconds waited.
async function waitFor(hasLine, limit) {
  const start = Date.now();
  while (!hasLine() && Date.now() - start < limit * 1000) await sleep(200);
  if (!hasLine()) throw new Error(`no "Fluid at rest" within ${limit} s`);
  return (Date.now() - start) / 1000;
}

async function measure(pids, phaseSeconds) {
  const before = cpuSeconds(pids), start = Date.now();
  await sleep(phaseSeconds * 1000);
  return (cpuSeconds(pids) - before) / ((Date.now() - start) / 1000);
}

function report(name, stir, idle, settled) {
  console.log(`${name} stir_cpu_per_s ${stir.toFixed(3)} idle_cpu_per_s ${idle.toFixed(3)} ratio ${(idle / stir).toFixed(3)} ` +
              `settled_after_s ${settled.toFixed(1)}`);
}

async function desktop() {
  const binary = path.join(process.env.BUILD_DIR || path.join(root, 'build'), 'vortelle');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vortelle-idle-'));
  fs.mkdirSync(path.join(folder, 'data'));
  fs.writeFileSync(path.join(folder, 'data', 'prefs.json'), '{"tutorialShown": 1}');
  // A finger circling from 2 s until the stirring phase is over, moving every 30 ms.
  const lines = [];
  const stirEnd = 3 + seconds;
  const at = (t) => `"x": ${(270 + 180 * Math.cos(t * 3)).toFixed(0)}, "y": ${(585 + 300 * Math.sin(t * 3)).toFixed(0)}`;
  lines.push(`{"t": 2, "touch": "down", "id": 0, ${at(2)}}`);
  for (let t = 2.03; t < stirEnd; t += 0.03) lines.push(`{"t": ${t.toFixed(2)}, "touch": "move", "id": 0, ${at(t)}}`);
  lines.push(`{"t": ${stirEnd}, "touch": "up", "id": 0}`);
  fs.writeFileSync(path.join(folder, 'stir.jsonl'), lines.join('\n') + '\n');
  const app = spawn(binary, ['--headless', '--size', '540x1170', '--seed', '7', '--data-dir', path.join(folder, 'data'),
                             '--gallery-dir', folder, '--script', path.join(folder, 'stir.jsonl')],
                    { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  app.stderr.on('data', (chunk) => { log += chunk; });
  try {
    await sleep(3000);  // start-up and the finger's first second
    const stir = await measure([app.pid], seconds - 1);
    await sleep(1500);
    const settled = await waitFor(() => log.includes('Fluid at rest'), settleLimit);
    const idle = await measure([app.pid], seconds);
    report('desktop', stir, idle, settled);
  } finally {
    app.kill();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function web() {
  const server = await startServer();
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    const log = await openPhonePage(page, server.url);
    const stopStirring = await stir(page);
    await sleep(1000);
    const pids = [browser.process().pid];
    const stirCpu = await measure(pids, seconds);
    await stopStirring();
    const settled = await waitFor(() => log.some((line) => line.startsWith('Fluid at rest')), settleLimit);
    const idleCpu = await measure(pids, seconds);
    report('web', stirCpu, idleCpu, settled);
  } finally {
    await browser.close();
    server.stop();
  }
}

if (!process.argv.includes('--web-only')) await desktop();
if (!process.argv.includes('--desktop-only')) await web();
