#!/usr/bin/env node
// The browser build's figures under SwiftShader (scripts/web_frame_time.sh):
// time from navigation to the first frame on a fresh profile, and the frame
// interval and the game's work per frame of a new game and of the full prison.
//
// usage: measure.js WEB_DIR FULL_PRISON_PREFS_JSON [RUNS] [SCRIPT_FILE]
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, open, persisted, writeStore } = require('./browser');

const webDir = path.resolve(process.argv[2]);
const fullPrefs = fs.readFileSync(process.argv[3], 'utf8');
const runs = Number(process.argv[4] || 3);
const script = process.argv[5] ? fs.readFileSync(process.argv[5], 'utf8') : '';
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const FRAMES_MS = 5000;

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const stats = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._cellblock_stats())));
async function frames(page) {
  await pause(1000);
  await page.evaluate(() => Module._cellblock_reset_stats());
  await pause(FRAMES_MS);
  return stats(page);
}
function spread(values) {
  const v = [...values].sort((a, b) => a - b);
  return `min ${v[0].toFixed(1)} / median ${v[Math.floor(v.length / 2)].toFixed(1)} / max ${v[v.length - 1].toFixed(1)}`;
}

async function main() {
  const server = await serve(webDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const firstFrame = [], fresh = [], full = [];
  for (let run = 0; run < runs; ++run) {
    const browser = await launch(chromium);
    try {
      const page = await browser.newPage();
      page.base = base;
      await page.setViewport({ width: 540, height: 960 });
      const started = await open(page, '');
      if (started.failure) throw new Error(started.failure);
      firstFrame.push(await page.evaluate(() => window.cellblockFirstFrameMs));
      fresh.push(await frames(page));
      await persisted(page);
      await page.goto(base + 'manifest.webmanifest');
      await writeStore(page, fullPrefs);
      const again = await open(page, script ? '?script=' + encodeURIComponent(script) : '');
      if (again.failure) throw new Error(again.failure);
      full.push(await frames(page));
      if (run === 0) await page.screenshot({ path: path.join(webDir, 'measure-full-prison.png') });
    } finally {
      await browser.close();
    }
  }
  server.close();
  console.log(`navigation to first frame (ms): ${spread(firstFrame)}`);
  for (const [what, list] of [['new game', fresh], ['full prison', full]]) {
    console.log(`${what}: frame interval median (ms) ${spread(list.map((s) => s.intervalMedianMs))}, ` +
      `99th percentile ${spread(list.map((s) => s.intervalP99Ms))}; game and draw calls per frame median ` +
      `${spread(list.map((s) => s.workMedianMs))}, 99th percentile ${spread(list.map((s) => s.workP99Ms))}`);
  }
}

main().catch((e) => {
  console.error('measure: ' + (e.stack || e));
  process.exit(1);
});
