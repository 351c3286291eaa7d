#!/usr/bin/env node
// The browser build in a real browser (the system's chromium, drawing WebGL 2
// with SwiftShader), served from a local server:
//   0. a bad ?seed= or ?script= is refused in words on the page;
//   1. a script in the page's address plays the tutorial's first steps and
//      prints its state lines: the step reached, and the very state line
//      cellblock-sim prints for the same script and seed;
//   2. the canvas shows the prison, not one colour;
//   3. a reload finds the progress in the browser's storage; the avatar
//      steers by touch, mouse and keys; sound waits for the first touch; the
//      II button opens the pause panel; ten minutes later the time away shows;
//   4. a damaged record put into that storage: the game goes on from the save
//      before it, or with both generations damaged starts anew; the damaged
//      record is kept aside under saveKey.corrupt and the player told;
//   5. with the network gone, the page starts from its offline copy;
//   6. served cross-origin isolated, the page runs the build with threads and
//      its script ends in the same state.
//
// usage: web_test.js WEB_DIR [CELLBLOCK_SIM] [OUT_DIR]
// Exits 77 (skipped) when the build, chromium or the driver is missing.
'use strict';
const fs = require('fs');
const path = require('path');
const os = require('os');
const { execFileSync } = require('child_process');
const { decodePng } = require('./png');

const SKIP = 77;
const webDir = path.resolve(process.argv[2] || 'build/web');
const simBin = process.argv[3] || '';
const outDir = path.resolve(process.argv[4] || path.join(webDir, 'test-output'));

// CI asks for the test (CELLBLOCK_WEB_TEST_REQUIRED=1): there a skip is a failure.
function skip(why) {
  console.log('web test skipped: ' + why);
  process.exit(process.env.CELLBLOCK_WEB_TEST_REQUIRED === '1' ? 1 : SKIP);
}

let browserKit;
try {
  browserKit = require('./browser');
} catch (e) {
  skip('puppeteer-core is not installed (scripts/web_deps.sh installs it)');
}
const { serve, launch, open, persisted, readStore, writeStore } = browserKit;
const chromium = process.env.CHROMIUM || ['/usr/bin/chromium', '/usr/bin/chromium-browser']
  .find((p) => fs.existsSync(p));
if (!chromium) skip('no chromium (set CHROMIUM to its path)');
for (const f of ['index.html', 'cellblock.js', 'cellblock.wasm', 'cellblock.data', 'cellblock-threads.js', 'sw.js']) {
  if (!fs.existsSync(path.join(webDir, f))) skip(`no ${f} in ${webDir} (make web builds it)`);
}

// The tutorial's first steps; the first state line is the new game's. The
// wait lets the first prisoner reach the head of the queue: a walk goes to
// where he stands when it starts.
const SCRIPT = ['state', 'goto SelectZone', 'until tutorState=takeClothes 20', 'goto ClothesStock',
  'until tutorState=moveToPrisoner 20', 'wait 5', 'goto @queue-head', 'until tutorState=waitingPrisonerN_5 20',
  'state'
].join('\n');
// A step the game resumes at after a restart (steps within a task resume at its start).
const REACHED = 'waitingPrisonerN_5';
const SEED = 7;

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}

// Where two state lines differ (paths), numbers compared to a relative 1e-4.
function differ(a, b, at = '') {
  if (typeof a === 'number' && typeof b === 'number')
    return Math.abs(a - b) <= 1e-4 * Math.max(1, Math.abs(a), Math.abs(b)) ? [] : [`${at}: ${a} vs ${b}`];
  if (a === null || b === null || typeof a !== 'object' || typeof b !== 'object')
    return a === b ? [] : [`${at}: ${JSON.stringify(a)} vs ${JSON.stringify(b)}`];
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  return [...keys].flatMap((k) => differ(a[k], b[k], `${at}.${k}`));
}

function keysOf(value, prefix = '') {
  if (value === null || typeof value !== 'object') return [prefix];
  if (Array.isArray(value)) return value.length ? keysOf(value[0], prefix + '[]') : [prefix + '[]'];
  return Object.keys(value).sort().flatMap((k) => keysOf(value[k], prefix + '.' + k));
}

// Colours of a screenshot (5 bits a channel): how many, and the commonest's share.
function colourSpread(image) {
  const counts = new Map();
  for (let i = 0; i < image.pixels.length; i += 4) {
    const key = (image.pixels[i] >> 3) << 10 | (image.pixels[i + 1] >> 3) << 5 | image.pixels[i + 2] >> 3;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  return { colours: counts.size, commonest: Math.max(...counts.values()) / (image.width * image.height) };
}

let firstRun = [];

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(webDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch(chromium);
  try {
    const page = await browser.newPage();
    page.base = base;
    await page.setViewport({ width: 540, height: 960 });

    // A bad address is said in words on the page, and nothing starts.
    for (const [query, words] of [['?seed=x', '?seed= takes a whole number'],
      ['?seed=18446744073709551616', '?seed= takes a whole number'],
      ['?script=' + encodeURIComponent('wait 1\nfly 3'), 'The script in the page\'s address is not valid: line 2']]) {
      const bad = await open(page, query);
      check(bad.failure.includes(words), `${JSON.stringify(decodeURIComponent(query))} is refused in words (${bad.failure})`);
    }

    // 1. The script, its state lines.
    const first = await open(page, `?seed=${SEED}&script=${encodeURIComponent(SCRIPT)}`);
    check(!first.failure, 'the page starts' + (first.failure ? ': ' + first.failure : ''));
    check(first.lines.length === 2, `the script prints its two state lines (got ${first.lines.length})`);
    firstRun = first.lines;
    const [fresh, played] = first.lines;
    if (played) {
      check(played.player && played.player.tutorState === REACHED,
        `the tutorial reached ${REACHED} (is ${played.player && played.player.tutorState})`);
      check(played.time > fresh.time, 'the script took game time');
    }
    if (played && simBin && fs.existsSync(simBin)) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'cellblock-web-sim-'));
      const scriptFile = path.join(dir, 'script.txt');
      fs.writeFileSync(scriptFile, SCRIPT + '\n');
      const out = execFileSync(simBin, ['--data-dir', path.join(dir, 'data'), '--seed', String(SEED), '--script',
        scriptFile], { encoding: 'utf8' });
      const sim = out.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
      check(sim.length === 2 && JSON.stringify(keysOf(sim[1])) === JSON.stringify(keysOf(played)),
        'the state line has the simulator\'s fields');
      // The same game on the same seed: the same state, but for the calendar
      // time of the save (numbers within a hair, should a maths library differ).
      const differences = sim.length === 2 ? differ(played, sim[1]).filter((d) => !d.startsWith('.player.lastSaveTime'))
        : ['no state line from the simulator'];
      check(differences.length === 0, 'the simulator\'s state line is the same' +
        (differences.length ? ': ' + differences.slice(0, 5).join('; ') : ''));
      fs.rmSync(dir, { recursive: true, force: true });
    }

    // 2. What the canvas shows.
    await persisted(page);
    await new Promise((r) => setTimeout(r, 500));
    const shot = await page.screenshot({ path: path.join(outDir, 'web-play.png') });
    const { colours, commonest } = colourSpread(decodePng(shot));
    check(colours > 200 && commonest < 0.6,
      `the screenshot shows the prison (${colours} colours, the commonest ${(100 * commonest).toFixed(0)}%)`);

    // 3. A reload keeps the progress.
    const again = await open(page, '?script=state');
    check(!again.failure && again.lines.length === 1 && again.lines[0].player.tutorState === REACHED,
      `after a reload the tutorial is still at ${REACHED} (is ${again.lines[0] && again.lines[0].player.tutorState})`);
    check(again.lines.length === 1 && typeof played.player.prisonerCount === 'number' &&
      again.lines[0].player.prisonerCount === played.player.prisonerCount,
      'and the prisoners taken in are the same');
    const awayAtOnce = again.lines.length === 1 && again.lines[0].world.windows.find((w) => w.name === 'AwayWindow');
    check(again.lines.length === 1 && !(awayAtOnce && awayAtOnce.show), 'a reload at once shows no time away');

    // Sound waits for the player's first touch, click or key; the II button
    // opens and closes the pause panel.
    const pageState = () => page.evaluate(() => JSON.parse(UTF8ToString(Module._cellblock_stats())));
    check(!(await pageState()).soundOpen, 'no sound before the first touch, click or key');
    await page.click('#pause');
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._cellblock_stats())).paused, { timeout: 5000 })
      .catch(() => {});
    check((await pageState()).paused, 'the II button opens the pause panel');
    await page.click('#pause');
    await new Promise((r) => setTimeout(r, 200));
    check(!(await pageState()).paused, 'and closes it');

    // The avatar steers by touch (a drag on the lower screen), by the mouse
    // and by the keys; a second finger meanwhile changes nothing.
    const avatar = async () => (await page.evaluate(() => JSON.parse(UTF8ToString(Module._cellblock_state()))))
      .world.avatar;
    const moved = async (how) => {
      const from = await avatar();
      await how();
      const to = await avatar();
      return Math.hypot(to.x - from.x, to.z - from.z);
    };
    const cdp = await page.target().createCDPSession();
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type,
      touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    const pause = (ms) => new Promise((r) => setTimeout(r, ms));
    const byTouch = await moved(async () => {
      await touch('touchStart', [[270, 700]]);
      for (let i = 1; i <= 20; ++i) {
        await touch('touchMove', [[270 + 3 * i, 700 - 3 * i]]);
        await pause(40);
      }
      await touch('touchMove', [[330, 640], [120, 300]]);  // a second finger goes down up top
      await pause(400);
      await touch('touchEnd', []);
    });
    check(byTouch > 0.5, `a touch drag steers the avatar (moved ${byTouch.toFixed(2)} m)`);
    const byMouse = await moved(async () => {
      await page.mouse.move(270, 700);
      await page.mouse.down();
      for (let i = 1; i <= 20; ++i) {
        await page.mouse.move(270 - 3 * i, 700 + 3 * i);
        await pause(40);
      }
      await pause(400);
      await page.mouse.up();
    });
    check(byMouse > 0.5, `a mouse drag steers the avatar (moved ${byMouse.toFixed(2)} m)`);
    const byKeys = await moved(async () => {
      await page.keyboard.down('KeyW');
      await pause(800);
      await page.keyboard.up('KeyW');
    });
    check(byKeys > 0.5, `the W key steers the avatar (moved ${byKeys.toFixed(2)} m)`);
    check((await pageState()).soundOpen, 'the first touch started the sound');
    const still = await moved(() => pause(500));
    check(still < 0.05, `let go, the avatar stands (moved ${still.toFixed(2)} m)`);

    // Ten minutes later (the page's calendar moved on): the time away is
    // played and its window shown.
    await page.evaluateOnNewDocument(() => {
      const now = Date.now.bind(Date);
      Date.now = () => now() + 10 * 60 * 1000;
    });
    const later = await open(page, '?script=state');
    const away = later.lines.length === 1 &&
      later.lines[0].world.windows.find((w) => w.name === 'AwayWindow');
    check(away && away.show, 'ten minutes later the "While you were away" window shows');

    // The Sound and Vibration switches, off in the store, are heeded: the
    // sound opens muted at the first touch, and nothing vibrates.
    await page.goto(base + 'manifest.webmanifest');
    const withSwitches = JSON.parse(await readStore(page));
    withSwitches['game.sound.state'] = { i: 0 };
    withSwitches['game.haptic.state'] = { i: 0 };
    await writeStore(page, JSON.stringify(withSwitches));
    const switched = await open(page, '');
    await touch('touchStart', [[270, 700]]);
    await touch('touchEnd', []);
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._cellblock_stats())).soundOpen,
      { timeout: 5000 }).catch(() => {});
    const off = await pageState();
    check(!switched.failure && off.soundOpen && off.muted && !off.vibration,
      `switched off, the sound opens muted and nothing vibrates (${JSON.stringify(off)})`);

    // 4. A damaged record: the game goes on from the save before it (the
    // store's previous generation) or, with both damaged, starts anew; either
    // way the damaged record is kept aside under saveKey.corrupt and the
    // player is told.
    const damage = (record) => {
      const middle = Math.floor(record.length / 2);
      return record.slice(0, middle) + (record[middle] === 'A' ? 'B' : 'A') + record.slice(middle + 1);
    };
    const generations = ['/data/prefs.json', '/data/prefs.json.previous'];
    for (const [what, damaged, startsAnew] of [['the newest record damaged', 1, false],
      ['both generations damaged', 2, true]]) {
      await page.goto(base + 'manifest.webmanifest');
      let newest = '';
      for (const file of generations.slice(0, damaged)) {
        const text = await readStore(page, file);
        if (!text) continue;
        const stored = JSON.parse(text);
        stored.saveKey.s = damage(stored.saveKey.s);
        if (file === generations[0]) newest = stored.saveKey.s;
        await writeStore(page, JSON.stringify(stored), file);
      }
      const noticeSeen = [];
      const listen = (m) => { if (m.text().includes('cannot be read')) noticeSeen.push(m.text()); };
      page.on('console', listen);
      const start = await open(page, '?script=state');
      page.off('console', listen);
      const tutor = start.lines.length === 1 ? start.lines[0].player.tutorState : 'no state line';
      check(!start.failure, `${what}: the page starts`);
      check(startsAnew ? tutor === fresh.player.tutorState : tutor !== fresh.player.tutorState,
        `${what}: ${startsAnew ? 'a new game starts' : 'the game goes on from the save before'} (tutorial at ${tutor})`);
      await persisted(page);
      const after = JSON.parse(await page.evaluate(() => FS.readFile('/data/prefs.json', { encoding: 'utf8' })));
      check(after['saveKey.corrupt'] && after['saveKey.corrupt'].s === newest,
        `${what}: the damaged record is kept aside under saveKey.corrupt`);
      const notice = await page.evaluate(() => document.getElementById('notice').textContent);
      check(noticeSeen.length > 0 && notice.includes('cannot be read'), `${what}: the player is told: ${notice}`);
    }

    // 5. Offline: the service worker's copy.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    const offline = await open(page, '?script=state');
    check(!offline.failure && offline.lines.length === 1, 'with no network the page starts from its offline copy');
    await page.setOfflineMode(false);
  } finally {
    await browser.close();
    server.close();
  }
  // The same page served cross-origin isolated runs the build with threads:
  // the same state line, the prison on the screen.
  const isolatedServer = await serve(webDir, { isolated: true });
  const isolatedBrowser = await launch(chromium);
  try {
    const page = await isolatedBrowser.newPage();
    page.base = `http://127.0.0.1:${isolatedServer.address().port}/`;
    await page.setViewport({ width: 540, height: 960 });
    const run = await open(page, `?seed=${SEED}&script=${encodeURIComponent(SCRIPT)}`);
    const info = run.failure ? {} : await page.evaluate(() => JSON.parse(UTF8ToString(Module._cellblock_stats())));
    check(!run.failure && info.threads, 'cross-origin isolated, the page runs the build with threads' +
      (run.failure ? ': ' + run.failure : ''));
    check(run.lines.length === 2 && firstRun.length === 2 && differ(run.lines[1], firstRun[1])
      .filter((d) => !d.startsWith('.player.lastSaveTime')).length === 0,
    'with threads the script ends in the same state');
    await new Promise((r) => setTimeout(r, 2000));
    const shot = decodePng(await page.screenshot({ path: path.join(outDir, 'web-threads.png') }));
    check(colourSpread(shot).colours > 200, 'and the prison is on the screen');
  } finally {
    await isolatedBrowser.close();
    isolatedServer.close();
  }

  if (failures.length) {
    console.log(`web test: ${failures.length} failed`);
    process.exit(1);
  }
  console.log('web test: all passed');
}

main().catch((e) => {
  console.error('web test: ' + (e.stack || e));
  process.exit(1);
});
