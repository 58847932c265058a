// The web version in a real browser: the system's headless Chromium, driven
// over the DevTools protocol by puppeteer-core, loads the site from a local
// server and plays.
//
// On a desktop window with keys and mouse: the menu (its pixels outside
// text equal to the headless render), key 1 into a match (equal to the
// headless render again), a click in the D placing the cue ball, a held and
// released button moving the balls, H showing the help, Esc with the drawn
// question answered back to the menu, Esc there ending the run (the page
// says how to play again) and a key starting a new one (Shift, Esc or 1:
// the key only restarts, the new run stays in the menu), the table between
// bars in wider and denser windows.
//
// On phones and a tablet (mobile emulation with touch): the whole frame
// inside the visible screen at load, after a rotation and a resize, no
// scroll or zoom, the touch controls beside the table; a frame played with
// touches alone: a menu row, the cue ball placed in the D, aim by drag,
// spin by a drag on the spin ball, the shoot button held and released (and
// cancelled), fine aim, every button, the questions answered by taps, next
// frame and menu at FRAME OVER.
//
// The site: only what a server needs, a manifest a browser can install
// from, offline play once the service worker controls the page, clear
// messages without WebAssembly or a canvas. Updates: the worker's install
// given another build's wasm or a wasm cut short is refused and the page
// plays after a reload; the page's own wasm cut short is fetched again;
// with a server whose files the HTTP cache keeps, a new build is offered
// and is what the player gets on taking it. No console errors. It also
// reports the page's own timings against a floor page and the download
// sizes.
//
//   node browser_test.mjs SITE_DIR REFERENCE_TOOL CMAKE SOURCE_DIR
//
// (CMAKE and the source tree seal the other build the update checks make.)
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
import { floorFramesPage } from './floor_pages.mjs';

const W = 1100;
const H = 740;
const [webArg, referenceTool, cmakeTool, sourceDir] = process.argv.slice(2);
const webDir = webArg && path.resolve(webArg);
if (!webArg || !referenceTool || !cmakeTool || !sourceDir) {
  console.error('usage: node browser_test.mjs SITE_DIR REFERENCE_TOOL CMAKE SOURCE_DIR');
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

// ---- Local servers for the site ----------------------------------------------------

// A page of the test's own beside the site: the floor the game's cost is
// measured against, a canvas that fills and puts a whole 1100 x 740 frame
// each animation frame.
const floorPage = floorFramesPage(W, H);

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
// A server of the site. dir may change under it (a deploy); answer may
// answer a request itself (true when it did); stale sends every file as
// changed a year ago and says nothing of caching, so the browser's HTTP
// cache serves its copies without asking.
async function serve({ dir = webDir, answer = null, stale = false } = {}) {
  const state = { dir, requests: [] };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    state.requests.push({ name, referer: req.headers.referer || '' });
    if (name === 'floor.html') {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end(floorPage);
      return;
    }
    if (answer && answer(req, name, res, state)) return;
    const file = path.join(state.dir, path.normalize(name));
    if (!file.startsWith(path.resolve(state.dir)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    if (stale) headers['Last-Modified'] = new Date(Date.now() - 365 * 86400e3).toUTCString();
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return { origin, url: `${origin}/index.html`, close, state };
}
const site = await serve();
const url = site.url;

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

const px = (f, x, y) => f.words[y * W + x];
const rgb = (v) => [(v >> 16) & 255, (v >> 8) & 255, v & 255];
// Pixels outside text that differ from the reference, within rows y0..y1.
function differences(frame, ref, y0 = 0, y1 = H) {
  let n = 0;
  for (let i = y0 * W; i < y1 * W; ++i) if (!ref.mask[i] && frame.words[i] !== ref.words[i]) ++n;
  return n;
}
const cueBallAt = (f, x, y) => rgb(px(f, x, y)).every((c) => c > 170);
const menuRow = (f) => {
  const [r, g, bl] = rgb(px(f, 550, 292));
  return r > 150 && g > 120 && bl < 120;
};
const inPanel = (f) => {
  for (let y = 125; y < 636; y += 10) {
    const [r, g, bl] = rgb(px(f, 100, y));
    if (Math.abs(r - 14) > 10 || Math.abs(g - 34) > 10 || Math.abs(bl - 28) > 10) return false;
  }
  return true;
};
// The drawn question: the panel's gold edges left and right, dark inside.
const gold = (v) => {
  const [r, g, bl] = rgb(v);
  return r > 200 && g > 160 && bl < 130;
};
const questionShown = (f) => gold(px(f, 250, 370)) && gold(px(f, 849, 370)) && rgb(px(f, 260, 320))[1] < 60;
const yesButton = [660, 430];
const noButton = [776, 430];
// The red dot of the spin widget: its centre in back-buffer px, or null.
function spinDot(f) {
  let n = 0, sx = 0, sy = 0;
  for (let y = 660; y < 720; ++y) {
    for (let x = 970; x < 1030; ++x) {
      const [r, g, bl] = rgb(px(f, x, y));
      if (r > 150 && g < 90 && bl < 90) { n += 1; sx += x; sy += y; }
    }
  }
  return n > 10 ? [sx / n, sy / n] : null;
}
// How many cue-ball pixels (near white) lie within the rectangle.
function whiteIn(f, x0, y0, x1, y1) {
  let n = 0;
  for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) if (cueBallAt(f, x, y)) ++n;
  return n;
}

// What a test needs of one page of the game.
function driver(page) {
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
  const nextFrames = (n) => page.evaluate((count) => new Promise((resolve) => {
    let k = 0;
    const tick = () => (++k >= count ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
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
  // Waits for a condition on the page itself; true when it came.
  const until = (fn, arg, seconds = 30) =>
    page.waitForFunction(fn, { timeout: seconds * 1000 }, arg).then(() => true, () => false);
  const stats = () => page.evaluate(() => ({ ...Module.feltwickStats }));
  const view = () => page.evaluate(() => Module.feltwickPage.view);
  // A back-buffer point as a point of the page, CSS px.
  const onPage = (bx, by) => page.evaluate((x, y) => {
    const r = document.getElementById('feltwick').getBoundingClientRect();
    return [r.x + (x + 0.5) * r.width / 1100, r.y + (y + 0.5) * r.height / 740];
  }, bx, by);
  const boot = async (target = url) => {
    await page.goto(target, { waitUntil: 'load', timeout: 60000 });
    return until(() => window.Module && Module.feltwickStats && Module.feltwickStats.presents >= 1, null, 60);
  };
  return { page, grab, nextFrames, waitFor, until, stats, view, onPage, boot };
}

// The desktop's own frames, for the touch screen's to be compared with.
const desktopFrames = {};

function watch(page) {
  // Errors, and the browser's word on a touch the page tried to cancel in vain.
  page.on('console', (m) => {
    if (m.type() === 'error' || /Ignored attempt to cancel/.test(m.text())) consoleErrors.push(m.text());
  });
  page.on('pageerror', (e) => consoleErrors.push(String(e)));
  page.on('requestfailed', (r) => consoleErrors.push(`request failed: ${r.url()}`));
  page.on('dialog', async (d) => {
    dialogs.push(d.message());
    await d.dismiss();
  });
}

// ---- Shot links ----------------------------------------------------------------------

// A page opened at a shot's link (one of the codes shot_code wrote on
// Linux) plays its replay on a practice table and ends with the same hash
// on its body; the Share button then offers the same link. A refused code
// says so in the frame and leaves no hash.
async function shotLinks() {
  const [, code, hash] = fs.readFileSync(path.join(sourceDir, 'tests/shot_codes/hundred.txt'), 'utf8')
    .split('\n')[0].split(' ');
  const page = await browser.newPage();
  watch(page);
  await page.setViewport(phoneSideways);
  const d = driver(page);
  check(await d.boot(`${url}#shot=${code}`), 'shot link: the page boots');
  check(await d.until(() => document.body.dataset.shotHash !== undefined, null, 90),
        'shot link: the replay ends');
  const got = await page.evaluate(() => document.body.dataset.shotHash);
  check(got === hash, 'shot link: the replay reaches the hash shot_code gave on Linux', `${got} vs ${hash}`);
  const v = await d.view();
  check(v && v.practice && v.inGame, 'shot link: the layout is left on a practice table');
  check(await d.until(() => !document.getElementById('b-share').hidden), 'shot link: the Share button shows');
  check(await page.evaluate(() => document.getElementById('b-arrange').hidden === false),
        'shot link: the Arrange button shows on the practice table');
  await page.evaluate(() => document.getElementById('b-share').click());
  check(await d.until((c) => (Module.feltwickPage.sharedLink || '').endsWith('#shot=' + c), code),
        'shot link: Share offers the link to the same shot');

  // Arranged by touch: the Arrange button, a fresh rack, the pink dragged
  // by a finger to a free place.
  const tapButton = async (id) => {
    const [x, y] = await page.evaluate((i) => {
      const r = document.getElementById(i).getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    }, id);
    await page.touchscreen.tap(x, y);
  };
  await tapButton('b-arrange');
  check(await d.until(() => Module.feltwickPage.view.arranging), 'practice: Arrange starts arranging');
  check(await d.until(() => !document.getElementById('b-rerack').hidden && document.getElementById('b-power').hidden),
        'practice: the arranging buttons take the shot buttons\' places');
  await tapButton('b-rerack');
  await d.nextFrames(4);
  const cloth = (f, x, y) => { const v = f.words[y * W + x]; return ((v >> 8) & 255) > ((v >> 16) & 255); };
  const [x0, y0] = await d.onPage(775, 375);
  const [x1, y1] = await d.onPage(700, 250);
  await page.touchscreen.touchStart(x0, y0);
  for (let i = 1; i <= 8; ++i) {
    await page.touchscreen.touchMove(x0 + (x1 - x0) * i / 8, y0 + (y1 - y0) * i / 8);
    await d.nextFrames(1);
  }
  await page.touchscreen.touchEnd();
  const moved = await d.waitFor('practice: the pink dragged by a finger',
                                (f) => !cloth(f, 700, 250) && cloth(f, 775, 375));
  check(!cloth(moved, 700, 250) && cloth(moved, 775, 375), 'practice: a finger drags a ball to a free place');
  await page.close();

  const bad = await browser.newPage();
  watch(bad);
  const b = driver(bad);
  check(await b.boot(`${url}#shot=AQMAPwEB`), 'bad shot link: the page boots');
  await b.nextFrames(10);
  check(await bad.evaluate(() => document.body.dataset.shotHash === undefined && !Module.feltwickPage.view.inGame),
        'bad shot link: refused, the menu stays');
  // A code pasted (Ctrl+V's paste event) opens as a link does.
  await bad.evaluate((c) => {
    const data = new DataTransfer();
    data.setData('text/plain', ' ' + c + '\n');
    window.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data }));
  }, code);
  check(await b.until((h) => document.body.dataset.shotHash === h, hash, 90),
        'paste: a pasted code plays to the same hash');
  await bad.close();
}

// ---- Desktop: keys and mouse ----------------------------------------------------------

async function desktop() {
  const page = await browser.newPage();
  watch(page);
  const { grab, nextFrames, waitFor, until, stats, view, boot } = driver(page);
  check(await boot(), 'the page boots to its first frame');
  check(await page.evaluate(() => document.getElementById('status').hidden),
        'the loading message goes once the game shows');

  // The menu.
  let frame = await grab();
  check(frame.opaque, 'every pixel of the canvas is opaque');
  desktopFrames.menu = frame;
  const menuDiff = differences(frame, menuRef);
  check(menuDiff === 0, 'menu: pixels outside text equal the headless render', `${menuDiff} differ`);
  let ink = 0;
  for (let i = 0; i < W * H; ++i) if (menuRef.mask[i] && frame.words[i] !== menuRef.words[i]) ++ink;
  check(ink > 20000, 'menu: text drawn into the frame', `${ink} text pixels`);
  check(await page.title() === 'Feltwick', 'the page is titled Feltwick');
  check(await page.evaluate(() => document.getElementById('pads').getBoundingClientRect().width <= 1),
        'a mouse player sees no touch controls');

  // Key 1: a match against the computer, as the headless render shows it.
  await page.keyboard.press('1');
  frame = await waitFor('key 1 starts a match like the headless render', (f) => differences(f, matchRef) === 0);
  check(differences(frame, matchRef) === 0, 'match: pixels outside text equal the headless render');
  desktopFrames.match = frame;

  // A click in the D places the cue ball; it stays when the mouse moves on.
  const spot = [250, 420];
  check(!cueBallAt(frame, ...spot), 'before the click the D shows cloth there', rgb(px(frame, ...spot)).join(','));
  await page.mouse.move(...spot);
  await page.mouse.down();
  await page.mouse.up();
  await page.mouse.move(700, 375);
  frame = await waitFor('a click in the D places the cue ball', (f) => cueBallAt(f, ...spot));
  check(cueBallAt(frame, ...spot), 'the cue ball stays where it was placed when the mouse moves on');

  // The cost of one iteration while aiming: the mouse moving every frame,
  // so each one renders and presents a new frame.
  const before = await stats();
  for (let i = 0; i < 120; ++i) {
    await page.mouse.move(700 + (i % 40), 375 + (i % 7));
    await nextFrames(1);
  }
  const after = await stats();
  const aimingMs = (after.iterationMs - before.iterationMs) / (after.iterations - before.iterations);
  const presentMs = (after.presentMs - before.presentMs) / (after.presents - before.presents);
  // Only the blocks the frame changed are converted and put.
  const putShare = (after.putPixels - before.putPixels) / (after.presents - before.presents) / (W * H);
  check(after.presents > before.presents && putShare < 0.5, 'while aiming each present puts only what changed',
        `${(100 * putShare).toFixed(1)} % of the frame a present`);

  // Held: the power bar fills; a right press cancels without a shot.
  const barBefore = px(frame, 170, 690);
  await page.mouse.down();
  frame = await waitFor('holding the button fills the power bar', (f) => px(f, 170, 690) !== barBefore);
  await page.mouse.down({ button: 'right' });
  await waitFor('a right press while charging empties the bar', (f) => px(f, 170, 690) === barBefore);
  await page.mouse.up({ button: 'right' });
  await page.mouse.up();
  await nextFrames(5);
  check(cueBallAt(await grab(), ...spot), 'the cancelled charge plays no shot');

  // Held again: the bar fills; released: the cue ball leaves its spot.
  await page.mouse.down();
  frame = await waitFor('holding the button fills the power bar again', (f) => px(f, 170, 690) !== barBefore);
  await waitFor('holding on charges well past the weakest shot', (f) => px(f, 300, 690) !== px(frame, 300, 690));
  await page.mouse.up();
  frame = await waitFor('the release strikes: the cue ball leaves the D', (f) => !cueBallAt(f, ...spot));
  const a = await grab();
  await nextFrames(3);
  const b = await grab();
  let moved = 0;
  for (let y = 110; y < 640; ++y) for (let x = 60; x < 1040; ++x) if (px(a, x, y) !== px(b, x, y)) ++moved;
  check(moved > 0, 'the balls are moving from frame to frame', `${moved} pixels changed`);

  // H: the help panel over the table; H again closes it.
  await page.keyboard.press('h');
  frame = await waitFor('H shows the help panel', inPanel);
  check(inPanel(frame), 'help: the panel is drawn');
  await page.keyboard.press('h');
  await waitFor('H again closes the help', (f) => !inPanel(f));

  // Esc asks in the game's own box whether to leave: N stays, a click on
  // Yes is the menu again.
  await page.keyboard.press('Escape');
  await waitFor('Esc in a match asks in the drawn box', questionShown);
  await page.keyboard.press('n');
  await waitFor('N answers No: the match goes on', (f) => !questionShown(f) && !menuRow(f));
  check((await view()).inGame && !(await view()).questionOpen, 'after No the match goes on');
  await page.keyboard.press('Escape');
  await waitFor('Esc asks again', questionShown);
  await page.mouse.move(...yesButton);
  await page.mouse.down();
  await page.mouse.up();
  await waitFor('a click on Yes returns to the menu', menuRow);
  check(dialogs.length === 0, 'the browser shows no dialog of its own', JSON.stringify(dialogs));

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
  const runsOn = (since) => until((n) => Module.feltwickStats.iterations > n + 5, since);
  const statusLine = () => page.evaluate(() => {
    const s = document.getElementById('status');
    return s.hidden ? '' : s.textContent;
  });
  let ended = await endRun();
  check(ended >= 0, 'Esc in the menu ends the run: ten display frames without an iteration');
  check(menuRow(await grab()), 'the last menu frame stays on the page');
  check(/play again/.test(await statusLine()), 'the page says how to play again', await statusLine());
  await page.keyboard.press('Shift');
  check(await runsOn(ended), 'a key after the end starts a new run');
  check(await statusLine() === '', 'the new run takes the message away');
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
  await until(() => document.getElementById('feltwick').getBoundingClientRect().x === 275);
  check(await box() === '275,0,1100,740,pixelated', 'a wider window centres the table between bars',
        await box());
  const hovered = (f) => {
    const [r, g, bl] = rgb(px(f, 550, 292));
    return r > 240 && g > 200 && bl > 90;
  };
  check(!hovered(await grab()), 'no menu row is lit before the mouse comes');
  await page.mouse.move(275 + 550, 316);
  await waitFor('the mouse maps through the bars onto the first menu row', hovered);
  const boxIs = (want) => until((w) => {
    const c = document.getElementById('feltwick');
    const r = c.getBoundingClientRect();
    return `${r.x},${r.y},${r.width},${r.height},${c.style.imageRendering}` === w;
  }, want);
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
  const s = await stats();
  await page.close();
  return { aimingMs, presentMs, s };
}

// ---- Without sight, and with the keyboard alone -------------------------------------------

// Every node of the accessibility tree, depth first.
function treeNodes(node, out = []) {
  if (!node) return out;
  out.push(node);
  for (const c of node.children || []) treeNodes(c, out);
  return out;
}

// A frame of two players from the keyboard alone, and what the live region
// says of it: Enter places the cue ball, PageUp and PageDown set the power
// (the bar shows it), Enter strikes; the three shots of the plan are a
// foul, a miss and a pot (the game is the same on every run and every
// build), then C and Enter concede. Each shot's outcome is told once, with
// its points and the score, after the balls stop and not before; the
// question with its answers; the end with the result. The accessibility
// tree names the canvas and every button, the switches with their pressed
// states, and the Tab key reaches the buttons and brings them into sight.
async function withoutSight() {
  const page = await browser.newPage();
  watch(page);
  const { grab, nextFrames, waitFor, until, view, boot } = driver(page);
  check(await boot(), 'keyboard: the page boots');
  // The lines of the live region by their number (the region keeps the
  // last few), and those after number n.
  const heard = new Map();
  const listen = async () => {
    const now = await page.evaluate(() => [...document.querySelectorAll('#said p')]
      .map((p) => [Number(p.dataset.n), p.textContent]));
    for (const [n, text] of now) heard.set(n, text);
    return [...heard.keys()].reduce((a, b) => Math.max(a, b), 0);
  };
  const said = async () => {
    await listen();
    return [...heard.entries()].sort((a, b) => a[0] - b[0]).map((e) => e[1]);
  };
  const lastHeard = () => listen();
  const lines = async (after) => {
    await listen();
    return [...heard.entries()].filter((e) => e[0] > after).sort((a, b) => a[0] - b[0]).map((e) => e[1]);
  };
  const saysMore = (n) => until((count) => [...document.querySelectorAll('#said p')]
    .some((p) => Number(p.dataset.n) > count), n);
  check(await saysMore(0), 'the live region tells the menu at the start');
  check(/^Main menu\./.test((await said())[0] || ''), 'the first line is the menu', (await said())[0]);

  const snapshot = await page.accessibility.snapshot({ interestingOnly: false });
  const nodes = treeNodes(snapshot);
  check(nodes.some((n) => (n.role === 'image' || n.role === 'img') && n.name === 'Feltwick, the snooker table'),
        'the accessibility tree names the canvas');
  check(nodes.some((n) => n.role === 'log'), 'the accessibility tree holds the live region');
  const domButtons = await page.evaluate(() => [...document.querySelectorAll('button')]
    .filter((b) => !b.hidden).map((b) => ({ name: b.getAttribute('aria-label') || b.textContent.trim(),
                                             pressed: b.getAttribute('aria-pressed') })));
  const treeButtons = nodes.filter((n) => n.role === 'button');
  for (const b of domButtons) {
    const node = treeButtons.find((n) => n.name === b.name);
    check(node !== undefined && b.name !== '', `the tree names the button "${b.name}"`);
    if (node && b.pressed !== null) {
      check(node.pressed === (b.pressed === 'true'), `"${b.name}" has its pressed state in the tree`,
            `${node.pressed} for ${b.pressed}`);
    }
  }
  check(treeButtons.length >= domButtons.length && domButtons.length >= 10,
        'every button of the page is in the tree', `${treeButtons.length} in the tree, ${domButtons.length} shown`);

  // Two players; the human to play from hand places with Enter.
  await page.keyboard.press('4');
  check(await until(() => Module.feltwickPage.view.inGame), 'keyboard: 4 starts two players');
  await page.keyboard.press('Enter');
  check(await until(() => Module.feltwickPage.view.humanAiming), 'Enter places the cue ball in hand');

  const filled = (f, x) => px(f, x, 690) === px(f, x, 685) && (px(f, x, 690) & 0xFF) === 50;
  const setPower = async (steps) => {
    for (;;) {
      const now = (await view()).powerSteps;
      if (now === steps) return;
      await page.keyboard.press(now < steps ? 'PageUp' : 'PageDown');
      await until((n) => Module.feltwickPage.view.powerSteps !== n, now);
    }
  };
  // The wheel steps the power too, a notch at a time (the mouse left
  // where it is, so the aim stays the placement's).
  await page.mouse.wheel({ deltaY: -100 });
  check(await until(() => Module.feltwickPage.view.powerSteps === 1), 'a notch of the wheel away sets a step');
  await page.mouse.wheel({ deltaY: 100 });
  check(await until(() => Module.feltwickPage.view.powerSteps === 0), 'a notch back takes it away');

  const plan = [19, 7, 16];
  const outcomes = [];
  for (const [k, steps] of plan.entries()) {
    await setPower(steps);
    const columns = Math.floor(steps / 20 * 396);
    const f = await waitFor(`the power bar shows ${steps} steps`, (fr) => filled(fr, 167 + columns - 1) && !filled(fr, 167 + columns));
    check(filled(f, 167 + columns - 1), `shot ${k + 1}: the bar shows the power set`);
    const before = await lastHeard();
    await page.keyboard.press('Enter');
    check(await until(() => !Module.feltwickPage.view.humanAiming), `shot ${k + 1}: Enter strikes`);
    check(await lastHeard() === before, `shot ${k + 1}: nothing is told while the balls roll`);
    check(await until(() => Module.feltwickPage.view.humanAiming, null, 60), `shot ${k + 1}: the balls stop`);
    await nextFrames(3);
    const told = await lines(before);
    check(told.length === 1 && /Score: Player 1 \d+, Player 2 \d+\./.test(told[0]),
          `shot ${k + 1}: its outcome told once, with the score`, JSON.stringify(told));
    outcomes.push(told.join(' '));
  }
  check(/^FOUL \(wrong ball hit\)! 5 points to Player 2 \(blue hit first\)\./.test(outcomes[0]),
        'the foul with its points and its ball', outcomes[0]);
  check(/^Player 2 missed - Player 1 to play\./.test(outcomes[1]), 'then the miss', outcomes[1]);
  check(/^Player 1 potted a red \(\+1\) - break 1\. Score: Player 1 1, Player 2 5\. Player 1 to play, ball on any colour\./
        .test(outcomes[2]), 'then the pot with its points, the break, the score and the ball on', outcomes[2]);

  // C asks, and the question is told with its answers; Enter is Yes.
  const beforeQuestion = await lastHeard();
  await page.keyboard.press('c');
  check(await saysMore(beforeQuestion), 'C asks');
  const asked = (await lines(beforeQuestion))[0];
  check(asked === 'Concede this frame? Y or Enter: yes. N or Esc: no.', 'the question told with its answers', asked);
  await page.keyboard.press('Enter');
  check(await until(() => Module.feltwickPage.view.frameOver), 'Enter answers Yes: the frame is over');
  await nextFrames(3);
  const end = await lines(beforeQuestion + 1);
  check(end.length === 1 && /^Player 1 conceded - Player 2 wins the frame\. Score: Player 1 1, Player 2 5\. Frames won: Player 1 0, Player 2 1\./
        .test(end[0]), 'the end told once, with the result', JSON.stringify(end));
  const all = await said();
  check(all.every((t, i) => i === 0 || t !== all[i - 1]), 'no state told twice in a row', JSON.stringify(all));
  check(all.filter((t) => /Score:/.test(t)).length === plan.length + 1,
        'the score told after each shot and at the end, and only then');
  await page.keyboard.press('Enter');
  check(await until(() => !Module.feltwickPage.view.frameOver), 'Enter at FRAME OVER starts the next frame');

  // L and its button: the switch and its pressed state follow each other.
  await page.keyboard.press('l');
  check(await until(() => document.getElementById('b-labels').getAttribute('aria-pressed') === 'true'),
        'L switches the ball values on, and their button is pressed');
  check(await until(() => [...document.querySelectorAll('#said p')].some((p) => p.textContent.includes('Ball values on.'))),
        'the switch is told');

  // Tab reaches the buttons, which come into sight; Enter on a focused
  // button presses it and only it.
  await page.keyboard.press('Tab');
  check(await until(() => document.activeElement instanceof HTMLButtonElement &&
                          document.activeElement.closest('#pads') !== null &&
                          document.getElementById('pads').getBoundingClientRect().width > 100),
        'Tab reaches the buttons and brings them into sight');
  const focused = await page.evaluate(() => document.activeElement.id);
  const guideBefore = (await view()).guideMode;
  if (focused === 'b-guide') {
    await page.keyboard.press('Enter');
    check(await until((g) => Module.feltwickPage.view.guideMode !== g, guideBefore),
          'Enter on the focused guide button switches the guide');
  } else {
    check(false, 'the first button Tab reaches is the guide', focused);
  }
  // A click gives the keys back to the game: the button keeps no focus.
  await page.click('#b-labels');
  check(await until(() => document.getElementById('b-labels').getAttribute('aria-pressed') === 'false'),
        'a click on Ball values switches them off');
  check(await page.evaluate(() => document.activeElement === document.body), 'the clicked button lets go of the focus');
  await page.close();
}

// ---- Phones and tablets: the layout ----------------------------------------------------

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phoneSideways = { ...phone, width: 844, height: 390 };
const tablet = { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Where the frame, the screen and the controls are, CSS px.
const geometry = (page) => page.evaluate(() => {
  const r = document.getElementById('feltwick').getBoundingClientRect();
  const vv = window.visualViewport;
  const buttons = [...document.querySelectorAll('#pads button')].filter((b) => b.offsetParent !== null)
    .map((b) => {
      const q = b.getBoundingClientRect();
      return { id: b.id, x: q.x, y: q.y, w: q.width, h: q.height };
    });
  return { frame: { x: r.x, y: r.y, w: r.width, h: r.height }, vw: vv.width, vh: vv.height, scale: vv.scale,
           innerWidth, scrollX, scrollY, scrollW: document.documentElement.scrollWidth, buttons };
});

function checkFits(g, where) {
  const f = g.frame;
  const eps = 0.01;
  check(f.x >= -eps && f.y >= -eps && f.x + f.w <= g.vw + eps && f.y + f.h <= g.vh + eps && f.w > 100,
        `${where}: the whole frame lies inside the visible screen`,
        `frame ${f.x.toFixed(1)},${f.y.toFixed(1)} ${f.w.toFixed(1)}x${f.h.toFixed(1)} in ${g.vw}x${g.vh}`);
  check(Math.abs(f.w / f.h - W / H) < 0.01, `${where}: the frame keeps its shape`);
  check(g.scale === 1 && g.scrollX === 0 && g.scrollY === 0 && g.innerWidth === g.vw && g.scrollW <= g.vw,
        `${where}: no zoom, no scroll, the layout no wider than the screen`,
        `scale ${g.scale}, scroll ${g.scrollX},${g.scrollY}, layout ${g.innerWidth}, content ${g.scrollW}`);
  const bad = g.buttons.filter((b) => b.w < 44 || b.h < 44 || b.x < -eps || b.y < -eps ||
                                      b.x + b.w > g.vw + eps || b.y + b.h > g.vh + eps ||
                                      (b.x < f.x + f.w && b.x + b.w > f.x && b.y < f.y + f.h && b.y + b.h > f.y));
  check(g.buttons.length >= 8 && bad.length === 0,
        `${where}: the touch controls, at least 44 px, on the screen and off the table`,
        `${g.buttons.length} shown${bad.length ? ', wrong: ' + JSON.stringify(bad) : ''}`);
}

async function layouts() {
  for (const [name, start, turned] of [['phone', phone, phoneSideways], ['phone sideways', phoneSideways, phone],
                                       ['tablet', tablet, { ...tablet, width: 768, height: 1024 }]]) {
    const page = await browser.newPage();
    watch(page);
    await page.setViewport(start);
    const d = driver(page);
    check(await d.boot(), `${name}: the page boots`);
    // The frame is placed at a present; a touch device shows the controls
    // from the start.
    await d.nextFrames(3);
    checkFits(await geometry(page), `${name} at load`);
    await page.setViewport(turned);
    await d.nextFrames(3);
    checkFits(await geometry(page), `${name} turned`);
    // A browser bar coming in takes height from the screen.
    await page.setViewport({ ...turned, height: turned.height - 60 });
    await d.nextFrames(3);
    checkFits(await geometry(page), `${name} turned and resized`);
    await page.setViewport(start);
    await d.nextFrames(3);
    checkFits(await geometry(page), `${name} turned back`);
    await page.close();
  }
}

// ---- Phones: a frame with touches alone ---------------------------------------------------

// A touch at the middle of a page element.
async function tapElement(page, id) {
  const [x, y] = await page.evaluate((i) => {
    const r = document.getElementById(i).getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  }, id);
  await page.touchscreen.tap(x, y);
}

// A finger rests on the power control at u of its way (from its start end),
// does `during` while it rests, and then lets go there ('release'), slides
// off it first ('off'), or the browser cancels the touch ('cancel').
function powerControl(d) {
  const { page, until, nextFrames } = d;
  return async (u, how = 'release', during = null) => {
    const r = await page.evaluate(() => {
      const q = document.getElementById('b-power').getBoundingClientRect();
      return { x: q.x, y: q.y, w: q.width, h: q.height, side: document.body.classList.contains('side') };
    });
    const [x, y] = r.side ? [r.x + r.w / 2, r.y + r.h * (1 - u)] : [r.x + r.w * u, r.y + r.h / 2];
    if (how === 'cancel') {
      const cdp = await page.createCDPSession();
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
      await until(() => Module.feltwickPage.view.powerByPosition);
      if (during) await during();
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
      await cdp.detach();
      await nextFrames(2);
      return;
    }
    await page.touchscreen.touchStart(x, y);
    await until(() => Module.feltwickPage.view.powerByPosition);
    if (during) await during();
    if (how === 'off') {
      await page.touchscreen.touchMove(...(r.side ? [r.x - 60, y] : [x, r.y - 60]));
      await nextFrames(2);
    }
    await page.touchscreen.touchEnd();
    await nextFrames(2);
  };
}

const kTouchRate = 0.0017;  // rad per CSS px of a finger's travel across the aim
const normalised = (a) => Math.atan2(Math.sin(a), Math.cos(a));

// Turns the cue to `target` (rad) by drags across the aim on open cloth,
// as a player would, to within a fifth of a degree.
async function aimAt(d, target) {
  const { page, view, onPage, nextFrames } = d;
  const [cx, cy] = await onPage(700, 250);
  for (let k = 0; k < 16; ++k) {
    const a = (await view()).aimAngle;
    const delta = normalised(target - a);
    if (Math.abs(delta) < 0.0035) return true;
    const css = Math.max(-120, Math.min(120, delta / kTouchRate));
    const n = [-Math.sin(a), Math.cos(a)];
    await page.touchscreen.touchStart(cx - n[0] * css / 2, cy - n[1] * css / 2);
    for (let i = 1; i <= 8; ++i) {
      await page.touchscreen.touchMove(cx + n[0] * css * (i / 8 - 0.5), cy + n[1] * css * (i / 8 - 0.5));
      await nextFrames(1);
    }
    await page.touchscreen.touchEnd();
    await nextFrames(2);
  }
  return Math.abs(normalised(target - (await view()).aimAngle)) < 0.0035;
}

async function aimUp(d) {
  check(await aimAt(d, -Math.PI / 2), 'touch: drags across the aim turn the cue straight up the table');
}

// The aim by touch: a touch alone never turns the cue; a drag turns it by
// its travel, at most a degree for 10 CSS px wherever it is; a tap on a
// ball aims at its centre; the nudges turn it by a small step.
async function aimChecks(d, spot) {
  const { page, view, onPage, nextFrames, until } = d;
  const deg = Math.PI / 180;
  const a0 = (await view()).aimAngle;
  for (const [bx, by] of [[700, 200], [150, 600], [spot[0] + 30, spot[1] + 5], [1000, 180]]) {
    await page.touchscreen.tap(...await onPage(bx, by));
    await nextFrames(3);
  }
  check((await view()).aimAngle === a0, 'touch: a touch anywhere on the cloth leaves the aim as it was',
        `${a0} -> ${(await view()).aimAngle}`);
  // Across the aim (it points about right), along it, and slant, near the
  // cue ball and far from it.
  const cases = [[spot[0] + 20, spot[1] + 10, 0, 10], [900, 200, 0, -10], [600, 550, 10, 0], [150, 200, 7.07, 7.07]];
  const turns = [];
  for (const [bx, by, dx, dy] of cases) {
    const before = (await view()).aimAngle;
    const [x, y] = await onPage(bx, by);
    await page.touchscreen.touchStart(x, y);
    for (let i = 1; i <= 5; ++i) {
      await page.touchscreen.touchMove(x + dx * i / 5, y + dy * i / 5);
      await nextFrames(1);
    }
    await page.touchscreen.touchEnd();
    await nextFrames(2);
    turns.push(((await view()).aimAngle - before) / deg);
  }
  check(turns.every((t) => Math.abs(t) <= 1 + 1e-4) && turns[0] > 0.8 && turns[1] < -0.8 &&
        Math.abs(turns[2]) < 0.1 && turns[3] > 0.4,
        'touch: a 10 CSS px drag turns the cue by its travel across the aim, at most a degree, wherever it is',
        turns.map((t) => t.toFixed(3)).join(', '));
  // Taps on the blue off its centre, either side: the cue points the same
  // way both times, at the centre (the cue ball lies within a pixel of
  // where the finger put it), not at either finger.
  const before = (await view()).aimAngle;
  await page.touchscreen.tap(...await onPage(553, 379));
  await until((a) => Module.feltwickPage.view.aimAngle !== a, before);
  const first = (await view()).aimAngle;
  await page.touchscreen.tap(...await onPage(547, 371));
  await nextFrames(3);
  const got = (await view()).aimAngle;
  const want = Math.atan2(375 - spot[1], 550 - spot[0]);
  const fingers = [Math.atan2(379 - spot[1], 553 - spot[0]), Math.atan2(371 - spot[1], 547 - spot[0])];
  check(got === first && Math.abs(got - want) < 0.004 && fingers.every((f) => Math.abs(f - got) > 0.008),
        'touch: a tap on a ball aims straight at its centre, not at the finger',
        `${first}, ${got} against ${want} (the fingers ${fingers.join(', ')})`);
  // The nudges: a tap is one step of 0.05 degree, either way.
  await tapElement(page, 'b-right');
  await until((a) => Module.feltwickPage.view.aimAngle !== a, got);
  const right = (await view()).aimAngle;
  await tapElement(page, 'b-left');
  await until((a) => Module.feltwickPage.view.aimAngle !== a, right);
  const left = (await view()).aimAngle;
  check(Math.abs(right - got - 0.00087) < 1e-6 && Math.abs(left - got) < 1e-6,
        'touch: each nudge turns the cue a step of 0.05 degree', `${right - got}, ${left - got}`);
  // Held, a nudge repeats.
  const [nx, ny] = await page.evaluate(() => {
    const r = document.getElementById('b-right').getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  });
  await page.touchscreen.touchStart(nx, ny);
  const repeated = await until((a) => Module.feltwickPage.view.aimAngle > a + 3.5 * 0.00087, left);
  await page.touchscreen.touchEnd();
  check(repeated, 'touch: a nudge held repeats');
}

// Where the cue ball rests: the centre of the near-white pixels around the
// first whole 6 x 6 block of them inside the rectangle; null if none.
function cueBallIn(f, x0, y0, x1, y1) {
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      if (whiteIn(f, x, y, x + 6, y + 6) !== 36) continue;
      // The centre of the white within 10 px, found again round that centre.
      let c = [x + 3, y + 3];
      for (let k = 0; k < 3; ++k) {
        let sx = 0, sy = 0, n = 0;
        for (let v = Math.round(c[1]) - 10; v <= Math.round(c[1]) + 10; ++v) {
          for (let u = Math.round(c[0]) - 10; u <= Math.round(c[0]) + 10; ++u) {
            if (cueBallAt(f, u, v)) { sx += u + 0.5; sy += v + 0.5; ++n; }
          }
        }
        c = [sx / n, sy / n];
      }
      return c;
    }
  }
  return null;
}

// The readable page at the phone's two sizes: the scoreboard in the page's
// own type beside the table, following the game through a shot, and the
// frame's words for fingers where the desktop's speak of a mouse.
async function phoneBoard() {
  // FELTWICK_SHOTS=DIR keeps pictures of the page while aiming, setting the
  // power and at FRAME OVER.
  const shots = process.env.FELTWICK_SHOTS;
  for (const [name, viewport] of [['portrait', phone], ['landscape', phoneSideways]]) {
    const shoot = async (what, page) => {
      if (shots) await page.screenshot({ path: path.join(shots, `${name}-${what}.png`) });
    };
    const page = await browser.newPage();
    watch(page);
    await page.setViewport(viewport);
    const d = driver(page);
    check(await d.boot(), `${name}: the page boots`);
    await d.nextFrames(3);
    const menu = await d.grab();
    // The menu's instruction lines are the fingers' own; nothing else differs.
    const rows = (f, g, y0, y1, x0 = 0, x1 = W) => {
      let n = 0;
      for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) if (px(f, x, y) !== px(g, x, y)) ++n;
      return n;
    };
    // Two lines below the rows differ (how to play, and where the help is),
    // with the rules' line between them the same.
    const differ = [];
    for (let y = 0; y < H; ++y) if (rows(menu, desktopFrames.menu, y, y + 1) > 0) differ.push(y);
    const gaps = differ.filter((y, i) => i > 0 && y - differ[i - 1] > 20).length;
    check(differ.length > 0 && differ[0] >= 540 && differ[differ.length - 1] - differ[0] < 3 * 24 && gaps === 1,
          `${name}: the menu's instruction speaks of touches, the rest of the menu is the desktop's`,
          `rows ${differ[0]}..${differ[differ.length - 1]}, ${gaps} gaps`);
    await page.touchscreen.tap(...await d.onPage(550, 496));
    await d.until(() => Module.feltwickPage.view && Module.feltwickPage.view.inGame);
    const match = await d.waitFor(`${name}: the match's first frame`, (f) => !menuRow(f));
    // (The D differs: a finger's shadow of the cue ball is where the finger was.)
    check(rows(match, desktopFrames.match, 701, 719) > 0 && rows(match, desktopFrames.match, 102, 640, 380) === 0,
          `${name}: the footer speaks of touches, the table is the desktop's`);

    const board = () => page.evaluate(() => {
      const el = (id) => document.getElementById(id);
      const c = el('feltwick').getBoundingClientRect();
      const shown = (e) => {
        const r = e.getBoundingClientRect();
        const size = parseFloat(getComputedStyle(e).fontSize);
        const onTable = r.x < c.x + c.width && r.x + r.width > c.x && r.y < c.y + c.height && r.y + r.height > c.y;
        return { text: e.textContent, size, ok: e.offsetParent !== null && r.width > 0 && r.height > 0 && size >= 14 &&
                 r.x >= 0 && r.y >= 0 && r.x + r.width <= innerWidth + 0.5 && r.y + r.height <= innerHeight + 0.5 && !onTable };
      };
      const player = (p) => ({ name: shown(el('r-p' + p).querySelector('.name')),
                               score: shown(el('r-p' + p).querySelector('.score')),
                               turn: el('r-p' + p).classList.contains('turn') });
      return { p: [player(0), player(1)], brk: shown(el('r-break')), on: shown(el('r-on')),
               message: shown(el('r-message')), power: shown(el('power-text')) };
    });
    const readable = (b, over = false) => [b.p[0].name, b.p[0].score, b.p[1].name, b.p[1].score, b.brk,
                                           ...(over ? [] : [b.on]), b.message].every((e) => e.ok);
    let b = await board();
    check(readable(b) && b.p[0].name.text === 'Player 1' && b.p[1].name.text === 'Player 2' &&
          b.p[0].score.text === '0' && b.p[1].score.text === '0' && b.p[0].turn && !b.p[1].turn &&
          b.brk.text === 'Break 0' && b.on.text === 'Ball on: red' &&
          b.message.text === 'Player 1 to break - place the cue ball in the D',
          `${name}: both scores with the turn, the break, the ball on and the message, at 14 CSS px or more, off the table`,
          JSON.stringify(b));
    // The prompt changes once the cue ball is placed.
    await page.touchscreen.tap(...await d.onPage(230, 400));
    check(await d.until(() => !/place the cue ball/.test(document.getElementById('r-message').textContent)),
          `${name}: once the cue ball is placed the prompt moves on`, (await board()).message.text);
    // A soft shot at nothing: a foul, four points to the other player, whose turn it is.
    await aimAt(d, Math.PI / 2 + 0.3);
    await shoot('aiming', page);
    const power = powerControl(d);
    await power(0.3, 'release', async () => {
      await shoot('power', page);
      const now = await board();
      check(now.power.ok && /^Power \d+\.\d$/.test(now.power.text), `${name}: the power shows as a number while it is set`,
            JSON.stringify(now.power));
    });
    check(await d.until(() => /FOUL/.test(document.getElementById('r-message').textContent)),
          `${name}: the message follows the shot`, (await board()).message.text);
    b = await board();
    check(readable(b) && b.p[1].score.text === '4' && b.p[0].score.text === '0' && b.p[1].turn && !b.p[0].turn,
          `${name}: the scores and the turn follow the shot`, JSON.stringify(b));
    // FRAME OVER: the result.
    await tapElement(page, 'b-concede');
    await d.until(() => !document.getElementById('b-yes').hidden);
    await tapElement(page, 'b-yes');
    check(await d.until(() => Module.feltwickPage.view.frameOver), `${name}: conceded, the frame is over`);
    await d.nextFrames(3);
    await shoot('frame-over', page);
    b = await board();
    check(readable(b, true) && b.brk.text === 'Frame over' && /wins the frame/.test(b.message.text) && !b.p[0].turn && !b.p[1].turn,
          `${name}: at FRAME OVER the page says the result`, JSON.stringify(b));
    check(await page.evaluate(() => document.getElementById('b-fine').disabled), `${name}: no fine aim at FRAME OVER`);
    await page.close();
  }
}

// Power by position: the same place twice gives the same balls at rest,
// another place another shot, and 3 CSS px of finger moves a soft shot's
// stop by less than a ball's width. Each shot is played on a fresh run.
async function powerShots() {
  const page = await browser.newPage();
  watch(page);
  await page.setViewport(phoneSideways);
  const d = driver(page);
  const power = powerControl(d);
  const track = async () => page.evaluate(() => document.getElementById('b-power').getBoundingClientRect().height);
  // From the D at the blue, soft: it stops short of it, a foul.
  const shot = async (u) => {
    check(await d.boot(), `power at ${u.toFixed(4)}: the page boots`);
    await page.touchscreen.tap(...await d.onPage(550, 496));
    await d.until(() => Module.feltwickPage.view && Module.feltwickPage.view.inGame);
    await page.touchscreen.tap(...await d.onPage(230, 400));
    await d.until(() => Module.feltwickPage.view.humanAiming);
    await tapElement(page, 'b-guide');
    await page.touchscreen.tap(...await d.onPage(550, 375));
    await d.until((a) => Module.feltwickPage.view.aimAngle !== a, (await d.view()).aimAngle);
    await power(u);
    await d.until(() => /FOUL|potted|missed/.test(document.getElementById('r-message').textContent));
    await d.until(() => Module.feltwickPage.view.humanAiming);
    await d.nextFrames(3);
    return d.grab();
  };
  const length = await (async () => {
    check(await d.boot(), 'power: the page boots');
    return track();
  })();
  const soft = 0.3;
  const a = await shot(soft);
  const again = await shot(soft);
  const other = await shot(0.4);
  const slipped = await shot(soft + 3 / length);
  let same = 0;
  for (let i = 0; i < W * H; ++i) if (a.words[i] !== again.words[i]) ++same;
  check(same === 0, 'power: the same place twice, the same balls at rest', `${same} pixels differ`);
  const at = (f) => cueBallIn(f, 236, 355, 545, 410);
  const [pa, po, ps] = [at(a), at(other), at(slipped)];
  check(pa && po && po[0] > pa[0] + 14, 'power: another place, another shot', JSON.stringify([pa, po]));
  check(pa && ps && Math.hypot(ps[0] - pa[0], ps[1] - pa[1]) < 14,
        `power: 3 CSS px of finger on the ${length.toFixed(0)} px control moves a soft shot's stop by less than a ball's width`,
        JSON.stringify([pa, ps]));
  await page.close();
}

async function touchPlay() {
  const page = await browser.newPage();
  watch(page);
  await page.setViewport(phoneSideways);
  const d = driver(page);
  const { grab, nextFrames, waitFor, until, view, onPage } = d;
  check(await d.boot(), 'touch: the page boots');
  const tap = async (bx, by) => page.touchscreen.tap(...await onPage(bx, by));
  const button = async (id) => {
    const [x, y] = await page.evaluate((i) => {
      const r = document.getElementById(i).getBoundingClientRect();
      return [r.x + r.width / 2, r.y + r.height / 2];
    }, id);
    await page.touchscreen.tap(x, y);
  };
  const label = (id) => page.evaluate((i) => document.getElementById(i).textContent, id);
  const aiming = () => until(() => Module.feltwickPage.view && Module.feltwickPage.view.humanAiming);
  // A drag from one back-buffer point to another, in steps.
  const drag = async (from, to, steps = 8) => {
    const [x0, y0] = await onPage(...from);
    const [x1, y1] = await onPage(...to);
    await page.touchscreen.touchStart(x0, y0);
    for (let i = 1; i <= steps; ++i) {
      await page.touchscreen.touchMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
      await nextFrames(1);
    }
    await page.touchscreen.touchEnd();
    await nextFrames(2);
  };
  const barBefore = px(matchRef, 170, 690);
  const power = powerControl(d);

  // The four players' row: both turns are played by touch.
  check(await page.evaluate(() => getComputedStyle(document.getElementById('pads')).display !== 'none'),
        'touch: the controls show on a touch screen');
  // A drag up or down the screen, longer than a tap, aims; ending on a
  // menu row it chooses nothing.
  await drag([550, 420], [550, 496]);
  await nextFrames(3);
  check(!(await view()).inGame, 'touch: a drag that ends on a menu row starts no match');
  await tap(550, 496);
  await until(() => Module.feltwickPage.view && Module.feltwickPage.view.inGame);
  check((await view()).inGame, 'touch: a tap on a menu row starts a match');

  // A tap in the D places the cue ball (it is far left of the balls); a
  // drag that ends there places nothing.
  const spot = [230, 400];
  const inHand = await view();
  await drag([spot[0], spot[1] - 100], spot);
  await nextFrames(3);
  const afterDrag = await view();
  check(!inHand.humanAiming && !afterDrag.humanAiming, 'touch: a drag that ends in the D places no cue ball',
        `aiming before ${inHand.humanAiming}, after ${afterDrag.humanAiming}`);
  await tap(...spot);
  let frame = await waitFor('touch: a tap in the D places the cue ball', (f) => cueBallAt(f, ...spot));

  // The guide steps off, line, full and off again, and the button says
  // so; off, only the balls are white on the cloth.
  const modes = [];
  for (let i = 0; i < 4; ++i) {
    await button('b-guide');
    await until((n) => document.getElementById('b-guide').textContent !== n, modes[i - 1] || 'Guide: full');
    modes.push(await label('b-guide'));
  }
  check(modes.join('|') === 'Guide: off|Guide: line|Guide: full|Guide: off',
        'touch: the guide button steps the guide and shows it', modes.join('|'));

  // A second finger does not play: the cue stays where the first aims.
  {
    const [ax, ay] = await onPage(spot[0] + 120, spot[1] - 60);
    const first = await page.touchscreen.touchStart(ax, ay);
    await nextFrames(3);
    const aimed = await grab();
    const [bx, by] = await onPage(spot[0] + 100, spot[1] + 150);
    const second = await page.touchscreen.touchStart(bx, by);
    for (let i = 1; i <= 6; ++i) {
      await second.move(bx - 20 * i, by - 10 * i);
      await nextFrames(1);
    }
    await second.end();
    await nextFrames(3);
    let turned = 0;
    const now = await grab();
    for (let i = 0; i < W * H; ++i) if (now.words[i] !== aimed.words[i]) ++turned;
    check(turned === 0, 'touch: a second finger moving on the table turns nothing', `${turned} pixels changed`);
    await first.end();
    await nextFrames(3);
    check(cueBallAt(await grab(), ...spot) && (await view()).humanAiming, 'touch: the first finger lifted plays no shot');
  }

  await aimChecks(d, spot);

  // Spin: a drag from the spin ball upwards sets top spin; the cue stays.
  frame = await grab();
  const dot0 = spinDot(frame);
  await drag([1000, 690], [1000, 660]);
  const spun = await grab();
  const dot1 = spinDot(spun);
  check(dot0 && dot1 && dot1[1] < dot0[1] - 5 && Math.abs(dot1[0] - dot0[0]) < 2,
        'touch: a drag up from the spin ball moves the dot up', `${JSON.stringify(dot0)} -> ${JSON.stringify(dot1)}`);
  // The cue ball shows the spin's mark; nothing else on the table moves.
  let changed = 0;
  for (let y = 110; y < 640; ++y) {
    for (let x = 60; x < 1040; ++x) {
      const onBall = Math.abs(x - spot[0]) <= 8 && Math.abs(y - spot[1]) <= 8;
      if (!onBall && px(frame, x, y) !== px(spun, x, y)) ++changed;
    }
  }
  check(changed === 0, 'touch: the spin drag leaves the aim alone', `${changed} table pixels changed`);
  const spin = await view();
  check(spin.spinTop > 0.3 && Math.abs(spin.spinSide) < 0.05, 'touch: the spin set is top spin',
        `side ${spin.spinSide}, top ${spin.spinTop}`);
  // With that spin set, a drag from the ball's middle to the left and one to
  // the right: each moves the dot on from where it was (the top spin kept),
  // that way, by the finger's travel at the page's rate (one unit of spin
  // per 40 CSS px at most).
  {
    const g = await page.evaluate(() => {
      const p = Module.feltwickPage;
      return { dpr: p.dpr, scale: p.plan.scale, r: p.spin.radius };
    });
    const perCss = Math.min(g.dpr / g.scale, g.r / 40) / g.r;
    // The dot lands on whole pixels of the back buffer: a pixel and a half
    // of the ball's radius either way.
    const slack = 1.5 / g.r;
    const [x0, y0] = await onPage(1000, 690);
    for (const travel of [-12, 12]) {
      const before = await view();
      await page.touchscreen.touchStart(x0, y0);
      for (let i = 1; i <= 4; ++i) {
        await page.touchscreen.touchMove(x0 + travel * i / 4, y0);
        await nextFrames(1);
      }
      await page.touchscreen.touchEnd();
      await nextFrames(3);
      const after = await view();
      const moved = after.spinSide - before.spinSide;
      check(Math.sign(moved) === Math.sign(travel) && Math.abs(moved - travel * perCss) < slack &&
            Math.abs(after.spinTop - before.spinTop) < 0.02,
            `touch: a drag of ${travel} CSS px on the spin ball, spin already set, moves it on by that much`,
            `side ${before.spinSide.toFixed(3)} -> ${after.spinSide.toFixed(3)} (want ${(travel * perCss).toFixed(3)} more), ` +
            `top ${before.spinTop.toFixed(3)} -> ${after.spinTop.toFixed(3)}`);
    }
  }
  await button('b-spin');
  await until(() => Module.feltwickPage.view.spinTop === 0);
  check((await view()).spinTop === 0, 'touch: Centre spin centres it');

  // A touch the browser cancels (a system gesture) on the power control: no shot.
  await power(0.5, 'cancel');
  await waitFor('touch: a cancelled touch drops the charge', (f) => px(f, 170, 690) === barBefore);
  await nextFrames(5);
  check(cueBallAt(await grab(), ...spot) && (await view()).humanAiming, 'touch: the cancelled touch plays no shot');

  // The finger on the power control, then the page left (another window
  // takes the focus): the game drops the charge, the control stops showing
  // one, the finger moving on sets nothing, and letting go plays no shot.
  {
    const lit = () => page.evaluate(() => document.getElementById('b-power').classList.contains('charging'));
    let litWhileHeld = false, dropped = false;
    await power(0.5, 'release', async () => {
      await waitFor('touch: the power set fills the bar before the page is left', (f) => px(f, 200, 690) !== barBefore);
      litWhileHeld = await lit();
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      await waitFor('touch: leaving the page drops the charge', (f) => px(f, 170, 690) === barBefore);
      dropped = await until(() => !document.getElementById('b-power').classList.contains('charging'));
      const r = await page.evaluate(() => document.getElementById('b-power').getBoundingClientRect().toJSON());
      await page.touchscreen.touchMove(r.x + r.width / 2, r.y + r.height * 0.2);
      await nextFrames(3);
    });
    check(litWhileHeld && dropped, 'touch: the power control follows the charge the game dropped',
          `lit while held ${litWhileHeld}, unlit after ${dropped}`);
    await nextFrames(5);
    check(cueBallAt(await grab(), ...spot) && (await view()).humanAiming && !(await view()).charging,
          'touch: moving on and letting go of the control after the page was left plays no shot');
  }

  // Power set and the finger slid off the control before letting go: no shot.
  await power(0.5, 'off');
  await waitFor('touch: a charge let go off the control empties the bar', (f) => px(f, 170, 690) === barBefore);
  await nextFrames(5);
  check(cueBallAt(await grab(), ...spot) && (await view()).humanAiming, 'touch: the dropped charge plays no shot');
  // A tap on the control's dead start: no shot either, and the control says so.
  await power(0.01, 'release', async () => {
    check(/no shot/.test(await label('power-text')), 'touch: the dead start says it plays no shot',
          await label('power-text'));
  });
  await nextFrames(5);
  check(cueBallAt(await grab(), ...spot) && (await view()).humanAiming, 'touch: the dead start plays no shot');
  // Turned straight up the table by drags, let go on the control: the cue
  // ball runs up the table.
  await aimUp(d, spot);
  await power(0.8, 'release', async () => {
    const v = await view();
    const text = await label('power-text');
    check(v.powerByPosition && text === `Power ${(100 * v.power).toFixed(1)}`,
          'touch: the control shows the power the game has as a number', `${text}, ${v.power}`);
    await waitFor('touch: the frame\'s power bar shows it', (f) => px(f, 170, 690) !== barBefore);
  });
  await waitFor('touch: the shot sends the cue ball up the table',
                (f) => !cueBallAt(f, ...spot) && whiteIn(f, spot[0] - 12, 130, spot[0] + 12, spot[1] - 20) > 20);
  check(await aiming(), 'touch: the balls come to rest and the other player is to play');

  // Fine aim: a quarter turn of the finger turns the cue only a little, so
  // the next shot still runs mostly along the same line.
  await button('b-fine');
  check(await page.evaluate(() => document.getElementById('b-fine').getAttribute('aria-pressed')) === 'true',
        'touch: the fine-aim button shows it is on');
  frame = await grab();
  let ball = null;
  for (let y = 120; y < 620 && !ball; ++y) for (let x = 60; x < 1040; ++x) {
    if (whiteIn(frame, x, y, x + 6, y + 6) === 36) { ball = [x + 3, y + 3]; break; }
  }
  check(ball !== null, 'touch: the cue ball is found after the shot', JSON.stringify(ball));
  if (ball) {
    // Fine aim on: a long drag across turns the cue a tenth of what it
    // would, so the shot still runs nearly where the nudges pointed it.
    await button('b-fine');
    await aimAt(d, 0);
    await button('b-fine');
    const a0 = (await view()).aimAngle;
    await drag([ball[0] + 200, ball[1] + 150], [ball[0] + 200, ball[1] - 150], 16);
    const a1 = (await view()).aimAngle;
    const [, y0] = await onPage(0, ball[1] + 150);
    const [, y1] = await onPage(0, ball[1] - 150);
    const css = Math.abs(y1 - y0);
    check(a1 < a0 && a0 - a1 <= css * 0.01 * Math.PI / 180 + 1e-6,
          'touch: with fine aim a drag turns the cue at most 0.01 degree per CSS px',
          `${((a0 - a1) * 180 / Math.PI).toFixed(3)} degrees for ${css.toFixed(0)} px`);
    const still = await grab();
    await power(0.72);
    const ran = await waitFor('touch: the fine-aimed shot runs nearly straight right',
      (f) => whiteIn(f, ball[0] + 40, ball[1] - 40, 1040, ball[1] + 40) > 20);
    // White that was not there before the shot, above the ball.
    let above = 0;
    for (let y = 150; y < ball[1] - 40; ++y) for (let x = ball[0] - 40; x < ball[0] + 40; ++x) {
      if (cueBallAt(ran, x, y) && !cueBallAt(still, x, y)) ++above;
    }
    check(above === 0, 'touch: fine aim did not follow the finger round', `${above} white pixels above the ball`);
    check(await aiming(), 'touch: the balls rest again');
    await button('b-fine');
  }

  // Sound and help.
  const before = await label('b-sound');
  await button('b-sound');
  await until((b) => document.getElementById('b-sound').textContent !== b, before);
  check(before === 'Sound: on' && await label('b-sound') === 'Sound: off', 'touch: the sound button switches sound off');
  await button('b-sound');
  await button('b-help');
  await waitFor('touch: Help shows the help panel', inPanel);
  check(await page.evaluate(() => document.getElementById('b-fine').disabled), 'touch: no fine aim offered in the help');
  await button('b-help');
  await waitFor('touch: Help again closes it', (f) => !inPanel(f));
  await button('b-help');
  await waitFor('touch: Help shows the help panel again', inPanel);
  await tap(700, 560);
  await waitFor('touch: a tap on the table closes it', (f) => !inPanel(f));

  // Concede: a tap on No plays on, a tap on Yes gives the frame away.
  const asked = async (what) => {
    await waitFor(what, questionShown);
    check(await page.evaluate(() => [...document.querySelectorAll('#pads button')]
      .filter((b) => !['b-fine', 'b-full', 'b-yes', 'b-no'].includes(b.id) && b.offsetParent !== null)
      .every((b) => b.disabled)), `${what}: the other buttons wait for the answer`);
  };
  await button('b-concede');
  await asked('touch: Concede asks in the drawn box');
  await tap(...noButton);
  await waitFor('touch: a tap on No closes the question', (f) => !questionShown(f));
  check(!(await view()).frameOver, 'touch: No leaves the frame going on');
  await button('b-concede');
  await asked('touch: Concede asks again');
  await tap(...yesButton);
  check(await until(() => Module.feltwickPage.view.frameOver), 'touch: a tap on Yes ends the frame: FRAME OVER');
  check(await page.evaluate(() => !document.getElementById('b-next').hidden && document.getElementById('b-concede').hidden),
        'touch: at FRAME OVER the buttons offer the next frame and the menu');

  // Next frame, then leave it: No stays, Yes is the menu.
  await button('b-next');
  check(await until(() => !Module.feltwickPage.view.frameOver), 'touch: Next frame racks a new frame');
  await button('b-leave');
  await asked('touch: Leave frame asks in the drawn box');
  await tap(...noButton);
  await waitFor('touch: No stays in the frame', (f) => !questionShown(f));
  check((await view()).inGame, 'touch: still in the match after No');
  await button('b-leave');
  await asked('touch: Leave frame asks again');
  await tap(...yesButton);
  check(await until(() => !Module.feltwickPage.view.inGame), 'touch: Yes leaves for the menu');

  // A second frame to its end by conceding, then Menu. A tap above the D
  // puts the cue ball on the D's edge nearest it.
  await tap(550, 496);
  await until(() => Module.feltwickPage.view.inGame);
  await tap(200, 200);
  check(await aiming(), 'touch: a tap outside the D places the cue ball');
  {
    const f = await grab();
    let placed = null;
    for (let y = 290; y < 460 && !placed; ++y) for (let x = 200; x < 290; ++x) {
      if (whiteIn(f, x - 3, y - 3, x + 3, y + 3) === 36 && !(x > 279 && Math.abs(y - 375) < 80)) { placed = [x, y]; break; }
    }
    const inD = placed && Math.hypot(placed[0] - 285.85, placed[1] - 375) <= 73.6 + 4 && placed[0] <= 290;
    check(inD && placed[1] < 375 && placed[0] < 260, 'touch: it lies in the D, on the side the finger was',
          JSON.stringify(placed));
    check(await page.evaluate(() => document.getElementById('b-fine').disabled === false),
          'touch: fine aim is offered while aiming');
  }
  await button('b-concede');
  await waitFor('touch: Concede asks', questionShown);
  await button('b-no');
  await waitFor('touch: the strip\'s No answers too', (f) => !questionShown(f));
  check(!(await view()).frameOver, 'touch: the frame goes on after the strip\'s No');
  await button('b-concede');
  await waitFor('touch: Concede asks once more', questionShown);
  await button('b-yes');
  check(await until(() => Module.feltwickPage.view.frameOver), 'touch: the strip\'s Yes concedes');
  await button('b-menu');
  check(await until(() => !Module.feltwickPage.view.inGame), 'touch: Menu at FRAME OVER shows the menu');

  // A run ended (Esc in the menu): the page says so, and a tap starts a
  // new run that stays in the menu, whatever row it fell on.
  await page.keyboard.press('Escape');
  check(await until(() => !document.getElementById('status').hidden), 'touch: the page says the run has ended');
  const ran = (await d.stats()).iterations;
  await tap(550, 316);
  check(await until((n) => Module.feltwickStats.iterations > n + 5, ran), 'touch: a tap starts a new run');
  check(await page.evaluate(() => document.getElementById('status').hidden) && !(await view()).inGame,
        'touch: the tap only restarts: the menu, no match');

  // Full screen where the browser offers it.
  const canFull = await page.evaluate(() => document.fullscreenEnabled);
  const fullShown = await page.evaluate(() => !document.getElementById('b-full').hidden);
  check(fullShown === canFull, 'touch: a Full screen button exactly where the browser has the API',
        `api ${canFull}, button ${fullShown}`);
  await page.close();
}

// ---- The site: files, installability, offline, failures -------------------------------------

function pngSize(file) {
  const b = fs.readFileSync(file);
  if (b.toString('latin1', 1, 4) !== 'PNG') return null;
  return [b.readUInt32BE(16), b.readUInt32BE(20)];
}

async function siteChecks() {
  const files = fs.readdirSync(webDir).sort();
  const want = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'index.html', 'index.js', 'index.wasm', 'licences.txt',
                'manifest.webmanifest', 'sw.js'];
  check(JSON.stringify(files) === JSON.stringify(want), 'the site folder holds the site and nothing else',
        files.join(' '));

  // What Chromium's installability check asks of the manifest.
  const manifest = JSON.parse(fs.readFileSync(path.join(webDir, 'manifest.webmanifest'), 'utf8'));
  check(manifest.name === 'Feltwick' && manifest.short_name === 'Feltwick', 'manifest: name and short name');
  check(typeof manifest.start_url === 'string' && new URL(manifest.start_url, url).origin === site.origin,
        'manifest: a start URL on the site', manifest.start_url);
  check(['fullscreen', 'standalone', 'minimal-ui'].includes(manifest.display) && manifest.orientation === 'landscape',
        'manifest: an installed display mode, landscape', `${manifest.display}, ${manifest.orientation}`);
  check(/^#[0-9a-f]{6}$/i.test(manifest.theme_color) && /^#[0-9a-f]{6}$/i.test(manifest.background_color),
        'manifest: theme and background colours');
  const icons = (manifest.icons || []).map((i) => ({ ...i, actual: pngSize(path.join(webDir, i.src)) }));
  const good = icons.filter((i) => i.type === 'image/png' && i.actual && i.sizes === `${i.actual[0]}x${i.actual[1]}` &&
                                   i.actual[0] === i.actual[1]);
  check(good.length === icons.length && ['192x192', '512x512'].every((s) => good.some((i) => i.sizes === s)) &&
        good.some((i) => i.actual[0] >= 144), 'manifest: square PNG icons of 192 and 512 px, as their files are',
        JSON.stringify(icons.map((i) => [i.src, i.sizes, i.actual])));
  // A maskable one: opaque, and all it draws inside the circle every mask keeps.
  const maskable = icons.find((i) => (i.purpose || '').split(' ').includes('maskable'));
  check(maskable && maskable.actual && maskable.actual[0] >= 512, 'manifest: a maskable icon of 512 px',
        JSON.stringify(maskable));
  if (maskable) {
    const p = await browser.newPage();
    watch(p);
    await p.goto(url, { waitUntil: 'load' });
    const m = await p.evaluate(async (src) => {
      const img = await createImageBitmap(await (await fetch(src)).blob());
      const n = img.width;
      const g = new OffscreenCanvas(n, n).getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, n, n).data;
      let opaque = true, outside = 0, drawn = 0;
      for (let y = 0; y < n; ++y) for (let x = 0; x < n; ++x) {
        const i = 4 * (y * n + x);
        if (d[i + 3] !== 255) opaque = false;
        if (d[i] === d[0] && d[i + 1] === d[1] && d[i + 2] === d[2]) continue;
        ++drawn;
        if (Math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) > 0.4 * n) ++outside;
      }
      return { n, opaque, outside, drawn, ground: [d[0], d[1], d[2]] };
    }, new URL(maskable.src, url).href);
    check(m.opaque && m.outside === 0 && m.drawn > 0.15 * m.n * m.n,
          'the maskable icon is opaque and draws the ball only inside the middle circle', JSON.stringify(m));
    await p.close();
  }

  // Offline: on a server of its own, the worker takes the page over; the
  // server stops; a reload boots the game from the cache and it plays.
  const own = await serve();
  const page = await browser.newPage();
  watch(page);
  const d = driver(page);
  check(await d.boot(own.url), 'offline: the page boots online first');
  check(await page.evaluate(() => window.isSecureContext), 'offline: the page counts as a secure origin');
  const linked = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
  check(linked === `${own.origin}/manifest.webmanifest`, 'the page links its manifest', linked);
  check(await d.until(() => navigator.serviceWorker.controller !== null), 'offline: the service worker controls the page');
  const cacheNames = await page.evaluate(() => caches.keys());
  const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8');
  check(cacheNames.length === 1 && worker.includes(`'${cacheNames[0]}'`), 'offline: one cache, named by the build',
        cacheNames.join(' '));
  await own.close();
  const failedBefore = consoleErrors.length;
  check(await d.boot(own.url), 'offline: with the server stopped the page boots again');
  await page.keyboard.press('4');
  const spot = [250, 420];
  await page.mouse.move(...await d.onPage(...spot));
  await page.mouse.down();
  await page.mouse.up();
  await d.waitFor('offline: a click places the cue ball', (f) => cueBallAt(f, ...spot));
  await page.mouse.down();
  await d.waitFor('offline: the power bar fills', (f) => px(f, 250, 690) !== px(matchRef, 250, 690));
  await page.mouse.up();
  await d.waitFor('offline: the shot is played', (f) => !cueBallAt(f, ...spot));
  check(consoleErrors.length === failedBefore, 'offline: nothing failed to load',
        consoleErrors.slice(failedBefore).join(' | '));
  await page.close();

  // Without WebAssembly, or without a canvas: a message that says so.
  for (const [what, breakIt, word] of [
    ['WebAssembly', () => { delete window.WebAssembly; }, 'WebAssembly'],
    ['a canvas', () => { HTMLCanvasElement.prototype.getContext = () => null; }, 'canvas']]) {
    const p = await browser.newPage();
    await p.evaluateOnNewDocument(breakIt);
    await p.goto(url, { waitUntil: 'load', timeout: 60000 });
    const text = await p.evaluate(() => document.getElementById('status').textContent);
    check(text.includes(word) && !text.includes('Loading'), `without ${what} the page says so`, text);
    await p.close();
  }
}

// ---- Updates: a build installed whole, or not at all ------------------------------

// Another build of the same game: its wasm carries one custom section more
// (so its digests differ and it still runs), its page says which build it
// is, and it is sealed by the build's own step.
function otherBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'feltwick-other-build-'));
  for (const f of fs.readdirSync(webDir)) fs.copyFileSync(path.join(webDir, f), path.join(dir, f));
  const wasm = fs.readFileSync(path.join(dir, 'index.wasm'));
  const name = Buffer.from('feltwick-other');
  const body = Buffer.concat([Buffer.from([name.length]), name, Buffer.from('another build')]);
  fs.writeFileSync(path.join(dir, 'index.wasm'), Buffer.concat([wasm, Buffer.from([0, body.length]), body]));
  const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(dir, 'index.html'),
                   html.replace('<title>', '<meta name="feltwick-build" content="other">\n<title>'));
  const sealed = spawnSync(cmakeTool, [`-DSITE=${dir}`, `-DTEMPLATE=${path.join(sourceDir, 'src/platform/web/sw.js.in')}`,
                                       '-P', path.join(sourceDir, 'cmake/WebWorker.cmake')], { encoding: 'utf8' });
  if (sealed.status !== 0) throw new Error(`sealing the other build failed: ${sealed.stderr}`);
  return dir;
}
const cacheOf = (dir) => /const kCache = '([^']+)'/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
const fromWorker = (req) => (req.headers.referer || '').endsWith('/sw.js');

// A page whose service worker's states are written down as they come.
async function updatePage() {
  const page = await browser.newPage();
  watch(page);
  await page.evaluateOnNewDocument(() => {
    window.workerStates = [];
    const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
    navigator.serviceWorker.register = async (...a) => {
      const r = await register(...a);
      const w = r.installing;
      if (w) {
        workerStates.push(w.state);
        w.addEventListener('statechange', () => workerStates.push(w.state));
      }
      return r;
    };
  });
  return { page, d: driver(page) };
}

// Plays: into a two-player frame, the cue ball placed in the D.
async function plays(d, what) {
  await d.page.keyboard.press('4');
  const spot = [250, 420];
  await d.page.mouse.move(...await d.onPage(...spot));
  await d.page.mouse.down();
  await d.page.mouse.up();
  const f = await d.waitFor(`${what}: the cue ball is placed`, (g) => cueBallAt(g, ...spot));
  return cueBallAt(f, ...spot);
}

const cachedWasmSize = (page) => page.evaluate(async () => {
  const names = await caches.keys();
  if (names.length !== 1) return -1;
  const hit = await (await caches.open(names[0])).match('index.wasm');
  return hit ? (await hit.arrayBuffer()).byteLength : -1;
});

async function updates(other) {
  const wasm = fs.readFileSync(path.join(webDir, 'index.wasm'));
  const otherWasm = fs.readFileSync(path.join(other, 'index.wasm'));
  // The worker's install is given a bad wasm once; the page itself got the right one.
  for (const [what, bad] of [['the other build\'s wasm', otherWasm], ['a wasm cut short', wasm.subarray(0, wasm.length >> 1)]]) {
    let given = false;
    const srv = await serve({ answer: (req, name, res) => {
      if (name !== 'index.wasm' || given || !fromWorker(req)) return false;
      given = true;
      res.writeHead(200, { 'Content-Type': 'application/wasm' });
      res.end(bad);
      return true;
    } });
    const { page, d } = await updatePage();
    check(await d.boot(srv.url), `update, ${what}: the page boots`);
    check(await d.until(() => workerStates.includes('redundant') || workerStates.includes('activated')),
          `update, ${what}: the worker's install ends`);
    const states = await page.evaluate(() => workerStates.join(' '));
    const names = await page.evaluate(() => caches.keys());
    check(given && states.endsWith('redundant') && names.length === 0,
          `update, ${what}: the install is refused and nothing is cached`, `${states}; caches ${names.join(' ')}`);
    check(await d.boot(srv.url), `update, ${what}: after a reload the page boots`);
    check(await d.until(() => navigator.serviceWorker.controller !== null),
          `update, ${what}: the worker installs and controls the page`);
    check(await cachedWasmSize(page) === wasm.length, `update, ${what}: the cache holds the build's own wasm`);
    check(await plays(d, `update, ${what}`), `update, ${what}: the page plays`);
    await page.close();
    await srv.close();
  }

  // The page's own wasm cut short once: fetched again, the page plays at once.
  {
    let cut = false;
    const srv = await serve({ answer: (req, name, res) => {
      if (name !== 'index.wasm' || cut || fromWorker(req)) return false;
      cut = true;
      res.writeHead(200, { 'Content-Type': 'application/wasm' });
      res.end(wasm.subarray(0, 1000));
      return true;
    } });
    const { page, d } = await updatePage();
    check(await d.boot(srv.url) && cut, 'update: a page given its wasm cut short boots without a reload');
    check(await plays(d, 'update, the page\'s wasm cut short'), 'update: that page plays');
    await page.close();
    await srv.close();
  }

  // Mid-deploy, the server holds the other build's wasm beside this build's
  // page and script: the page runs no wasm of another build, and says that
  // an update is under way.
  {
    const srv = await serve({ answer: (req, name, res) => {
      if (name !== 'index.wasm' || fromWorker(req)) return false;
      res.writeHead(200, { 'Content-Type': 'application/wasm' });
      res.end(otherWasm);
      return true;
    } });
    const { page, d } = await updatePage();
    await page.goto(srv.url, { waitUntil: 'load', timeout: 60000 });
    const said = await d.until(() => !document.getElementById('status').hidden &&
                                     /new version of Feltwick is being put on its server/.test(
                                       document.getElementById('status').textContent));
    const ran = await page.evaluate(() => !!(window.Module && Module.feltwickStats && Module.feltwickStats.presents));
    check(said && !ran, 'update: a page whose server holds another build\'s wasm says an update is under way',
          await page.evaluate(() => document.getElementById('status').textContent));
    await page.close();
    await srv.close();
  }

  // A server the HTTP cache keeps copies of: the new build is offered, and
  // taken it is the new build that plays, from its own cache.
  const srv = await serve({ stale: true });
  const { page, d } = await updatePage();
  const build = () => page.evaluate(() => document.querySelector('meta[name=feltwick-build]')?.content || 'first');
  check(await d.boot(srv.url), 'update offer: the first build boots');
  check(await d.until(() => navigator.serviceWorker.controller !== null), 'update offer: its worker controls the page');
  check(await d.boot(srv.url), 'update offer: it boots again from its cache');
  const offerHidden = await page.evaluate(() => document.getElementById('update').hidden);
  check(offerHidden, 'update offer: nothing is offered while the build is the newest');
  srv.state.dir = other;
  check(await d.boot(srv.url) && await build() === 'first', 'update offer: after the deploy a reload still plays the first build');
  check(await d.until(() => !document.getElementById('update').hidden, null, 60), 'update offer: the new build is offered');
  await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: 60000 }), page.click('#update')]);
  check(await d.until(() => window.Module && Module.feltwickStats && Module.feltwickStats.presents >= 1, null, 60),
        'update offer: taken, the page boots');
  check(await build() === 'other', 'update offer: taken, it is the new build', await build());
  const names = await page.evaluate(() => caches.keys());
  check(names.length === 1 && names[0] === cacheOf(other), 'update offer: only the new build\'s cache is left', names.join(' '));
  check(await cachedWasmSize(page) === otherWasm.length, 'update offer: the new build\'s wasm is cached, not the HTTP cache\'s');
  check(await plays(d, 'update offer'), 'update offer: the new build plays');
  await page.close();
  await srv.close();
}

// The floor: ms per animation frame of filling and putting a whole frame.
async function floorCost() {
  const page = await browser.newPage();
  await page.goto(`${site.origin}/floor.html`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.floor && floor.frames >= 200, { timeout: 60000 });
  const f = await page.evaluate(() => ({ ...window.floor }));
  await page.close();
  return f.ms / f.frames;
}

try {
  const { aimingMs, presentMs, s } = await desktop();
  await withoutSight();
  await layouts();
  await touchPlay();
  await shotLinks();
  await phoneBoard();
  await powerShots();
  await siteChecks();
  const other = otherBuild();
  try {
    await updates(other);
  } finally {
    fs.rmSync(other, { recursive: true, force: true });
  }
  const floorMs = await floorCost();

  // The page's own timings, the download sizes.
  const gz = (name) => zlib.gzipSync(fs.readFileSync(path.join(webDir, name)), { level: 9 }).length;
  const size = (name) => fs.statSync(path.join(webDir, name)).size;
  console.log(`perf  one iteration while aiming (events, update, render, present): ${aimingMs.toFixed(3)} ms; ` +
              `the floor page's fill and putImageData: ${floorMs.toFixed(3)} ms; ratio ${(aimingMs / floorMs).toFixed(2)}`);
  console.log(`perf  one present while aiming (swizzle and putImageData): ${presentMs.toFixed(3)} ms`);
  console.log(`perf  over the desktop session: one iteration ${(s.iterationMs / s.iterations).toFixed(3)} ms mean over ${s.iterations}; ` +
              `one present ${(s.presentMs / s.presents).toFixed(3)} ms, putImageData alone ${(s.putMs / s.presents).toFixed(3)} ms`);
  console.log(`perf  page load to the first menu frame: ${s.firstFrameMs.toFixed(1)} ms`);
  console.log(`size  index.wasm ${size('index.wasm')} bytes, ${gz('index.wasm')} gzip; index.js ${size('index.js')} bytes, ${gz('index.js')} gzip; index.html ${size('index.html')} bytes`);

  check(consoleErrors.length === 0, 'no errors on the console', consoleErrors.join(' | '));
} catch (err) {
  check(false, 'the browser session ran to the end', String(err && err.stack || err));
  if (consoleErrors.length > 0) console.log(`console: ${consoleErrors.join(' | ')}`);
} finally {
  await browser.close();
  await site.close();
  fs.rmSync(userDataDir, { recursive: true, force: true });
  fs.rmSync(scratch, { recursive: true, force: true });
}
console.log(`browser: ${passes} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
