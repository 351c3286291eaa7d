// What the browser test and the frame-time measurement share: a local
// server for build/web, chromium started through puppeteer-core, the page
// opened and waited for, and the saved store in IndexedDB.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const os = require('os');
const puppeteer = require('puppeteer-core');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };

function serve(webDir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const name = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
    const file = path.join(webDir, name);
    if (!file.startsWith(webDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': fs.statSync(file).size, 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  const port = Number(process.env.CELLBLOCK_WEB_TEST_PORT || 0);
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

// Opens the page and waits for play to begin (or its failure); collects
// the state lines it prints.
async function open(page, query) {
  const lines = [];
  const onConsole = (m) => {
    const text = m.text();
    if (m.type() === 'log' && text.startsWith('{')) lines.push(JSON.parse(text));
    else if (m.type() === 'error' || m.type() === 'warning') console.log('  page: ' + text.slice(0, 400));
  };
  page.on('console', onConsole);
  await page.goto(page.base + query);
  await page.waitForFunction(
    () => window.cellblockPlayingMs || document.getElementById('failure').textContent, { timeout: 120000 });
  const failure = await page.evaluate(() => document.getElementById('failure').textContent);
  page.off('console', onConsole);
  return { lines, failure };
}

// Waits until what the game saved is in IndexedDB.
async function persisted(page) {
  await page.waitForFunction(() => Module.persisted > 0 && !Module.persistPending(), { timeout: 30000 });
}

// The saved store as IndexedDB holds it (the page need not run the game).
function readStore(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/prefs.json');
      get.onsuccess = () => {
        open.result.close();
        resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
      };
      get.onerror = () => reject(get.error);
    };
  }));
}

function writeStore(page, text) {
  return page.evaluate((text) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('FILE_DATA', 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const get = store.get('/data/prefs.json');
      get.onsuccess = () => {
        const entry = get.result;
        entry.contents = new TextEncoder().encode(text);
        entry.timestamp = new Date();
        store.put(entry, '/data/prefs.json');
      };
      tx.oncomplete = () => {
        open.result.close();
        resolve();
      };
      tx.onerror = () => reject(tx.error);
    };
  }), text);
}

// Chromium with WebGL 2 on SwiftShader and a profile of its own (removed by close()).
async function launch(chromium) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cellblock-web-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--window-size=540,960'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

module.exports = { serve, launch, open, persisted, readStore, writeStore };
