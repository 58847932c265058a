// The web page's cost against floor pages of this script's own, in the
// same headless Chromium and the same run (not a test: it only reports):
//   - load to the first frame: the game's page (a fresh profile each
//     round, so nothing is cached) against a page that puts one
//     1100 x 740 frame into a canvas as soon as it runs;
//   - one animation frame while aiming, the mouse moving every frame:
//     the main thread's busy time per animation frame (the browser's own
//     count, events, script, putImageData and the rest) against a page that
//     fills and puts a whole frame every animation frame, and the pages'
//     own timers (the game's iteration against the floor's fill and put).
// Rounds alternate the two pages; the medians and their ratios are printed.
//
//   node page_bench.mjs SITE_DIR [ROUNDS]
//
// puppeteer-core comes from tests/web (scripts/install-deps.sh test).
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { floorFramesPage } from '../../tests/web/floor_pages.mjs';

const W = 1100;
const H = 740;
const [siteArg, roundsArg] = process.argv.slice(2);
if (!siteArg) {
  console.error('usage: node page_bench.mjs SITE_DIR [ROUNDS]');
  process.exit(2);
}
const siteDir = path.resolve(siteArg);
const rounds = Number(roundsArg || 7);
const here = path.dirname(fileURLToPath(import.meta.url));
let puppeteer;
try {
  puppeteer = createRequire(path.join(here, '../../tests/web/package.json'))('puppeteer-core');
} catch (err) {
  console.log('web bench skipped: puppeteer-core is not installed (scripts/install-deps.sh test runs npm ci)');
  process.exit(0);
}
if (!fs.existsSync(path.join(siteDir, 'index.wasm'))) {
  console.log(`web bench skipped: no site in ${siteDir} (make web builds it)`);
  process.exit(0);
}

// A frame put once, as soon as the page runs.
const floorLoad = `<!doctype html><canvas id="c" width="${W}" height="${H}"></canvas><script>
  const ctx = document.getElementById('c').getContext('2d', {alpha: false});
  const img = ctx.createImageData(${W}, ${H});
  new Uint32Array(img.data.buffer).fill(0xff1c240e);
  ctx.putImageData(img, 0, 0);
  window.firstFrameMs = performance.now();
</script>`;
// A whole frame filled and put every animation frame.
const floorFrames = floorFramesPage(W, H);

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const own = { 'floor-load.html': floorLoad, 'floor-frames.html': floorFrames }[name];
  if (own) {
    res.writeHead(200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-store' });
    res.end(own);
    return;
  }
  const file = path.join(siteDir, path.normalize(name));
  if (!file.startsWith(siteDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                       'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const executablePath = [process.env.FELTWICK_BROWSER, '/usr/bin/chromium-headless-shell',
                        '/usr/lib/chromium/headless_shell', '/usr/bin/chromium']
  .find((p) => p && fs.existsSync(p));
if (!executablePath) {
  console.log('web bench skipped: no headless Chromium (Debian: chromium-headless-shell)');
  server.close();
  process.exit(0);
}
const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
              '--disable-sync', '--no-first-run', '--disable-quic'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'feltwick-bench-'));
const browser = await puppeteer.launch({
  executablePath, headless: 'shell', args, userDataDir, protocolTimeout: 120000,
  defaultViewport: { width: W, height: H, deviceScaleFactor: 1 },
});

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// A page in a context of its own: no cache, no service worker from before.
async function freshPage() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  return { page, close: () => context.close() };
}

async function loadToFirstFrame(url, ready) {
  const { page, close } = await freshPage();
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(ready, { timeout: 60000 });
  const ms = await page.evaluate(ready);
  await close();
  return ms;
}

// The main thread's busy time (ms) and the animation frames over n frames
// with the mouse moving every frame.
async function perFrame(page, n, own) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
  const frames = () => page.evaluate(() => window.benchFrames);
  const next = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  const m0 = await metric();
  const f0 = await frames();
  const o0 = await page.evaluate(own);
  for (let i = 0; i < n; ++i) {
    await page.mouse.move(700 + (i % 40), 375 + (i % 7));
    await next();
  }
  const m1 = await metric();
  const f1 = await frames();
  const o1 = await page.evaluate(own);
  await cdp.detach();
  const count = f1 - f0;
  return { busy: (m1.TaskDuration - m0.TaskDuration) * 1000 / count,
           own: (o1.ms - o0.ms) / (o1.n - o0.n) };
}

const countFrames = () => {
  window.benchFrames = 0;
  const tick = () => { window.benchFrames += 1; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
};

async function aimingGame() {
  const { page, close } = await freshPage();
  await page.evaluateOnNewDocument(countFrames);
  await page.goto(`${origin}/index.html`, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(() => window.Module && Module.feltwickStats && Module.feltwickStats.presents >= 1,
                             { timeout: 60000 });
  await page.keyboard.press('1');
  await page.mouse.move(250, 420);
  await page.mouse.down();
  await page.mouse.up();
  await page.mouse.move(700, 375);
  await page.waitForFunction(() => Module.feltwickStats.presents >= 3, { timeout: 60000 });
  const r = await perFrame(page, 150, () => ({ ms: Module.feltwickStats.iterationMs,
                                               n: Module.feltwickStats.iterations }));
  await close();
  return r;
}

async function floorPerFrame() {
  const { page, close } = await freshPage();
  await page.evaluateOnNewDocument(countFrames);
  await page.goto(`${origin}/floor-frames.html`, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(() => window.floor && floor.frames >= 10, { timeout: 60000 });
  const r = await perFrame(page, 150, () => ({ ms: floor.ms, n: floor.frames }));
  await close();
  return r;
}

const load = { game: [], floor: [] };
const frame = { game: [], floor: [], gameOwn: [], floorOwn: [] };
try {
  for (let i = 0; i < rounds; ++i) {
    load.floor.push(await loadToFirstFrame(`${origin}/floor-load.html`, () => window.firstFrameMs));
    load.game.push(await loadToFirstFrame(`${origin}/index.html`, () =>
      window.Module && Module.feltwickStats && Module.feltwickStats.firstFrameMs > 0 && Module.feltwickStats.firstFrameMs));
    const f = await floorPerFrame();
    const g = await aimingGame();
    frame.floor.push(f.busy);
    frame.floorOwn.push(f.own);
    frame.game.push(g.busy);
    frame.gameOwn.push(g.own);
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}

const line = (what, game, floor, target) => {
  const g = median(game), f = median(floor);
  console.log(`${what}: game ${g.toFixed(3)} ms, floor ${f.toFixed(3)} ms, ratio ${(g / f).toFixed(2)}` +
              (target ? ` (target at most ${target})` : ''));
};
console.log(`web page, medians of ${rounds} alternating rounds (index.wasm ${fs.statSync(path.join(siteDir, 'index.wasm')).size} bytes)`);
line('  load to the first frame', load.game, load.floor, 2.5);
line('  main thread per animation frame while aiming', frame.game, frame.floor, 1.25);
line('  the pages\' own timers per animation frame (iteration / fill and put)', frame.gameOwn, frame.floorOwn);
