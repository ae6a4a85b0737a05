#!/usr/bin/env node
// The desktop app's start-up: from starting the process to its first fluid frame at 540 x 1170
// (headless, SDL's offscreen driver on Mesa), with a fresh data folder each run; the process quits
// right after that frame, so the figure includes its exit. Prints the median of the runs:
//   startup_ms <median> (must not grow; 450 before the web start-up work)
// Options: --runs N (default 7); --binary PATH (default build/vortelle); --compare PATH measures
// another build of the app in turns with this one and prints its line after this one's.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const option = (name) => { const at = process.argv.indexOf(name); return at > 0 ? process.argv[at + 1] : undefined; };
const runs = Number(option('--runs')) || 7;
const binaries = [option('--binary') || path.join(root, 'build', 'vortelle'), option('--compare')].filter(Boolean);

const times = binaries.map(() => []);
for (let run = 0; run < runs; ++run) {
  for (const [which, binary] of binaries.entries()) {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'vortelle-startup-'));
    const started = process.hrtime.bigint();
    const result = spawnSync(binary, ['--headless', '--frames', '1', '--size', '540x1170', '--data-dir', data],
                             { stdio: 'ignore', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
    const ms = Number(process.hrtime.bigint() - started) / 1e6;
    fs.rmSync(data, { recursive: true, force: true });
    if (result.status !== 0) throw new Error(`${binary} exited with ${result.status}`);
    times[which].push(ms);
  }
}
for (const [which, binary] of binaries.entries()) {
  const sorted = times[which].sort((a, b) => a - b);
  if (which > 0) console.log(`compared: ${binary}`);
  console.log(`startup_ms ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} (runs ${runs}, fastest ${sorted[0].toFixed(0)})`);
}
