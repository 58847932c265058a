// The web version in a real browser: the system's headless Chromium, driven
// over the DevTools protocol by puppeteer-core, loads the page from a local
// server and plays: the menu (its pixels outside text equal to the headless
// render), key 1 into a match (equal to the headless render again), a click
// in the D placing the cue ball, a held and released button moving the
// balls, H showing the help, Esc with the question answered Yes back to the
// menu, Esc there ending the run and a key starting a new one (Shift, Esc
// or 1: the key only restarts, the new run stays in the menu). No console
// errors. It also reports the page's own timings and the download sizes.
//
//   node browser_test.mjs WEB_DIR REFERENCE_TOOL
//
// Exit 0 when every check holds, 1 otherwise, 77 (skipped) only when the
// browser driver is not installed. Every wait is on a condition with a
// deadline; nothing sleeps for a fixed time.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const W = 1100;
const H = 740;
const [webArg, referenceTool] = process.argv.slice(2);
const webDir = webArg && path.resolve(webArg);
if (!webArg || !referenceTool) {
  console.error('usage: node browser_test.mjs WEB_DIR REFERENCE_TOOL');
  process.exit(2);
}

let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch (err) {
  console.log('browser test skipped: puppeteer-core is not installed (scripts/install-deps.sh runs npm ci)');
  process.exit(77);
}

// ---- Checks -----------------------------------------------------------------

let failures = 0;
let passes = 0;
function check(ok, what, detail = '') {
  if (ok) {
    passes += 1;
    console.log(`ok    ${what}${detail ? ' - ' + detail : ''}`);
  } else {
    failures += 1;
    console.log(`FAIL  ${what}${detail ? ' - ' + detail : ''}`);
  }
}

// ---- The reference frames ------------------------------------------------------

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'feltwick-web-'));
const made = spawnSync(referenceTool, [scratch], { encoding: 'utf8' });
if (made.status !== 0) {
  console.error(`reference frames failed: ${made.stderr}`);
  process.exit(1);
}
function readReference(name) {
  const bytes = fs.readFileSync(path.join(scratch, name));
  const words = new Uint32Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + W * H * 4));
  const mask = bytes.subarray(W * H * 4, W * H * 5);
  return { words, mask };
}
const menuRef = readReference('menu.bin');
const matchRef = readReference('match.bin');

// ---- A local server for the page -------------------------------------------------

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
  const file = path.join(webDir, path.normalize(name));
  if (!file.startsWith(path.resolve(webDir)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

// ---- The browser ---------------------------------------------------------------------

function findBrowser() {
  const candidates = [process.env.FELTWICK_BROWSER, '/usr/bin/chromium-headless-shell',
                      '/usr/lib/chromium/headless_shell', '/usr/lib/chromium/chromium-headless-shell',
                      '/usr/bin/chromium'];
  return candidates.find((p) => p && fs.existsSync(p));
}
const executablePath = findBrowser();
if (!executablePath) {
  console.error('no headless Chromium found (Debian: chromium-headless-shell)');
  process.exit(1);
}
const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
              '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'feltwick-chromium-'));
const browser = await puppeteer.launch({
  executablePath, headless: 'shell', args, userDataDir, protocolTimeout: 120000,
  defaultViewport: { width: W, height: H, deviceScaleFactor: 1 },
});

const consoleErrors = [];
const dialogs = [];
try {
  const page = await browser.newPage();
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  page.on('requestfailed', (r) => consoleErrors.push(`request failed: ${r.url()}`));
  page.on('dialog', async (d) => { dialogs.push(d.message()); await d.accept(); });

  // The canvas's pixels as 0x00RRGGBB words, and its alpha all opaque.
  async function grab() {
    const b64 = await page.evaluate(() => {
      const c = document.getElementById('feltwick');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let s = '';
      for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      return btoa(s);
    });
    const rgba = Buffer.from(b64, 'base64');
    const words = new Uint32Array(W * H);
    let opaque = true;
    for (let i = 0; i < W * H; ++i) {
      words[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
      if (rgba[4 * i + 3] !== 255) opaque = false;
    }
    return { words, opaque };
  }
  const px = (f, x, y) => f.words[y * W + x];
  const rgb = (v) => [(v >> 16) & 255, (v >> 8) & 255, v & 255];
  // Pixels outside text that differ from the reference, within rows y0..y1.
  function differences(frame, ref, y0 = 0, y1 = H) {
    let n = 0;
    for (let i = y0 * W; i < y1 * W; ++i) if (!ref.mask[i] && frame.words[i] !== ref.words[i]) ++n;
    return n;
  }
  async function waitFor(what, test, seconds = 30) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const frame = await grab();
      if (test(frame)) return frame;
      if (Date.now() > deadline) {
        check(false, what, `not seen within ${seconds} s`);
        return frame;
      }
      await nextFrames(2);
    }
  }
  const nextFrames = (n) => page.evaluate((count) => new Promise((resolve) => {
    let k = 0;
    const tick = () => (++k >= count ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
  const stats = () => page.evaluate(() => ({ ...Module.feltwickStats }));

  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(() => window.Module && Module.feltwickStats && Module.feltwickStats.presents >= 1,
                             { timeout: 60000 });

  // The menu.
  let frame = await grab();
  check(frame.opaque, 'every pixel of the canvas is opaque');
  const menuDiff = differences(frame, menuRef);
  check(menuDiff === 0, 'menu: pixels outside text equal the headless render', `${menuDiff} differ`);
  let ink = 0;
  for (let i = 0; i < W * H; ++i) if (menuRef.mask[i] && frame.words[i] !== menuRef.words[i]) ++ink;
  check(ink > 20000, 'menu: text drawn into the frame', `${ink} text pixels`);
  check(await page.title() === 'Feltwick', 'the page is titled Feltwick');

  // Key 1: a match against the computer, as the headless render shows it.
  await page.keyboard.press('1');
  frame = await waitFor('key 1 starts a match like the headless render', (f) => differences(f, matchRef) === 0);
  check(differences(frame, matchRef) === 0, 'match: pixels outside text equal the headless render');

  // A click in the D places the cue ball; it stays when the mouse moves on.
  const spot = [250, 420];
  const cueBallAt = (f) => rgb(px(f, ...spot)).every((c) => c > 170);
  check(!cueBallAt(frame), 'before the click the D shows cloth there', rgb(px(frame, ...spot)).join(','));
  await page.mouse.move(...spot);
  await page.mouse.down();
  await page.mouse.up();
  await page.mouse.move(700, 375);
  frame = await waitFor('a click in the D places the cue ball', cueBallAt);
  check(cueBallAt(frame), 'the cue ball stays where it was placed when the mouse moves on');

  // Held: the power bar fills; released: the cue ball leaves its spot.
  const barBefore = px(frame, 170, 690);
  await page.mouse.down();
  frame = await waitFor('holding the button fills the power bar', (f) => px(f, 170, 690) !== barBefore);
  await waitFor('holding on charges well past the weakest shot', (f) => px(f, 300, 690) !== px(frame, 300, 690));
  await page.mouse.up();
  frame = await waitFor('the release strikes: the cue ball leaves the D',
                        (f) => !cueBallAt(f));
  const a = await grab();
  await nextFrames(3);
  const b = await grab();
  let moved = 0;
  for (let y = 110; y < 640; ++y) for (let x = 60; x < 1040; ++x) if (px(a, x, y) !== px(b, x, y)) ++moved;
  check(moved > 0, 'the balls are moving from frame to frame', `${moved} pixels changed`);

  // H: the help panel over the table; H again closes it.
  await page.keyboard.press('h');
  const inPanel = (f) => {
    for (let y = 125; y < 636; y += 10) {
      const [r, g, bl] = rgb(px(f, 100, y));
      if (Math.abs(r - 14) > 10 || Math.abs(g - 34) > 10 || Math.abs(bl - 28) > 10) return false;
    }
    return true;
  };
  frame = await waitFor('H shows the help panel', inPanel);
  check(inPanel(frame), 'help: the panel is drawn');
  await page.keyboard.press('h');
  await waitFor('H again closes the help', (f) => !inPanel(f));

  // Esc asks whether to leave; Yes is the menu again.
  const menuRow = (f) => {
    const [r, g, bl] = rgb(px(f, 550, 292));
    return r > 150 && g > 120 && bl < 120;
  };
  await page.keyboard.press('Escape');
  frame = await waitFor('Esc and Yes return to the menu', menuRow);
  check(dialogs.length === 1 && dialogs[0].includes('main menu'), 'Esc in a match asks a Yes/No question',
        JSON.stringify(dialogs));

  // Esc in the menu ends the run: the loop stops and the frame stays.
  // Returns the iterations run so far, -1 if the loop did not stop.
  const endRun = async () => {
    await page.keyboard.press('Escape');
    for (const deadline = Date.now() + 30000; Date.now() < deadline;) {
      const n = (await stats()).iterations;
      await nextFrames(10);
      if ((await stats()).iterations === n) return n;
    }
    return -1;
  };
  // Whether the loop runs on for well more than one iteration after a
  // restart (a run that took the restarting key as well ends after one).
  const runsOn = (since) => page.waitForFunction((n) => Module.feltwickStats.iterations > n + 5,
                                                 { timeout: 30000 }, since).then(() => true, () => false);
  let ended = await endRun();
  check(ended >= 0, 'Esc in the menu ends the run: ten display frames without an iteration');
  check(menuRow(await grab()), 'the last menu frame stays on the page');
  await page.keyboard.press('Shift');
  check(await runsOn(ended), 'a key after the end starts a new run');
  // The key that restarts does only that: Esc does not end the new run,
  // 1 does not start a match.
  for (const key of ['Escape', '1']) {
    ended = await endRun();
    check(ended >= 0, `the restarted run ends with Esc again (before ${key})`);
    await page.keyboard.press(key);
    check(await runsOn(ended), `${key} after the end starts a run that goes on`);
    check(menuRow(await grab()), `${key} after the end shows the menu, nothing more`);
  }

  // A wider window: bars left and right, the mouse mapped through them (the
  // first row lights up under it); a denser screen: the same box, crisp.
  const box = () => page.evaluate(() => {
    const c = document.getElementById('feltwick');
    const r = c.getBoundingClientRect();
    return `${r.x},${r.y},${r.width},${r.height},${c.style.imageRendering}`;
  });
  await page.setViewport({ width: 1650, height: 740, deviceScaleFactor: 1 });
  await page.waitForFunction(() => document.getElementById('feltwick').getBoundingClientRect().x === 275,
                             { timeout: 30000 });
  check(await box() === '275,0,1100,740,pixelated', 'a wider window centres the table between bars',
        await box());
  const hovered = (f) => {
    const [r, g, bl] = rgb(px(f, 550, 292));
    return r > 240 && g > 200 && bl > 90;
  };
  check(!hovered(await grab()), 'no menu row is lit before the mouse comes');
  await page.mouse.move(275 + 550, 316);
  await waitFor('the mouse maps through the bars onto the first menu row', hovered);
  const boxIs = (want) => page.waitForFunction((w) => {
    const c = document.getElementById('feltwick');
    const r = c.getBoundingClientRect();
    return `${r.x},${r.y},${r.width},${r.height},${c.style.imageRendering}` === w;
  }, { timeout: 30000 }, want).then(() => true, () => false);
  await page.setViewport({ width: 1650, height: 1110, deviceScaleFactor: 1 });
  check(await boxIs('0,0,1650,1110,auto'), 'one and a half times: the whole window, smoothed', await box());
  await page.setViewport({ width: 1100, height: 740, deviceScaleFactor: 2 });
  check(await boxIs('0,0,1100,740,pixelated'), 'twice the device pixels: the same box, pixel for pixel',
        await box());
  await page.setViewport({ width: 1100, height: 740, deviceScaleFactor: 1 });

  const audio = await page.evaluate(() => {
    const a = Module.feltwickAudio;
    return a && a.ctx ? `${a.ctx.state}, ${a.buffers.size} buffers made` : 'no audio context';
  });
  console.log(`note  audio: ${audio}`);

  // The page's own timings, the download sizes.
  const s = await stats();
  const gz = (name) => zlib.gzipSync(fs.readFileSync(path.join(webDir, name)), { level: 9 }).length;
  const size = (name) => fs.statSync(path.join(webDir, name)).size;
  console.log(`perf  one iteration (events, update, render, present): ${(s.iterationMs / s.iterations).toFixed(3)} ms mean over ${s.iterations}`);
  console.log(`perf  one present (swizzle and putImageData): ${(s.presentMs / s.presents).toFixed(3)} ms mean; putImageData alone ${(s.putMs / s.presents).toFixed(3)} ms`);
  console.log(`perf  page load to the first menu frame: ${s.firstFrameMs.toFixed(1)} ms`);
  console.log(`size  index.wasm ${size('index.wasm')} bytes, ${gz('index.wasm')} gzip; index.js ${size('index.js')} bytes, ${gz('index.js')} gzip; index.html ${size('index.html')} bytes`);

  check(consoleErrors.length === 0, 'no errors on the console', consoleErrors.join(' | '));
} catch (err) {
  check(false, 'the browser session ran to the end', String(err && err.stack || err));
  if (consoleErrors.length > 0) console.log(`console: ${consoleErrors.join(' | ')}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
  fs.rmSync(scratch, { recursive: true, force: true });
}
console.log(`browser: ${passes} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
