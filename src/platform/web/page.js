// The page around the game (loaded before the game's own code): where the
// game's client area lies on the screen, the pointer and the touch controls.
//
// The client area is the visible viewport inside the safe-area insets,
// less the touch controls when they show. Its units are device pixels, so
// a finger on a dense phone screen maps to the table as finely as the
// screen shows it. Pointer events serve the mouse (as the desktop's mouse),
// a finger and a pen alike; one finger plays at a time.
Module.feltwickPage = (function () {
  // What the queue's event types and key codes mean (web_events.cpp).
  const Ev = {KeyDown: 0, KeyUp: 1, Move: 2, LeftDown: 3, LeftUp: 4, RightDown: 5, FocusLost: 6, Placed: 7,
              Fine: 8, Wheel: 9, Paste: 10, Share: 11, Tap: 12, TouchMove: 13, Nudge: 14, PowerSet: 15,
              PowerRelease: 16, TouchWords: 17};
  const Code = {escape: 5, enter: 6, space: 7, a: 8, c: 9, h: 10, m: 11, s: 12, x: 13, n: 18, y: 19,
                pageup: 20, pagedown: 21, l: 22, u: 24, backspace: 25, r: 26, q: 27, v: 28, t: 29,
                p: 30, k: 31, tab: 32, up: 33, down: 34};
  const kW = 1100;
  const kH = 740;
  const kSideColumn = 112;  // CSS px, the narrowest column of buttons beside the table
  const kTapSlop = 10;      // CSS px a finger may stray and still tap
  const kSpinTravel = 40;   // CSS px of finger travel for one unit of spin at most
  const kFingerGrab = 22;   // CSS px, the least grab radius of the spin ball for a finger
  const kBallSlop = 12;     // CSS px a tap may miss a ball by and still aim at it
  const kBoardColumn = 132; // CSS px, the columns beside the table when they carry the scoreboard
  const kSmallestText = 9;  // CSS px: the frame's 14 px text any smaller, and the page writes it itself
  const kOffMargin = 28;    // CSS px a finger may stray off the power control and still set it
  const kNudgeDelay = 400;  // ms a nudge button is held before it repeats
  const kNudgeRepeat = 50;  // ms between repeated nudges

  const page = {
    area: {x: 0, y: 0, w: 0, h: 0},  // the client area, CSS px
    dpr: 1,
    plan: {offX: 0, offY: 0, scale: 1},  // the last present, device px
    spin: null,           // the spin widget (set by install)
    view: null,           // what the game last said its controls show
    touchSeen: false,
    tabbed: false,        // the Tab key has reached the buttons
    told: 0,              // announcements put in the live region
    fine: false,
    shooter: null,        // the pointer on the power control
    chargeSeen: false,    // the game has charged since it was touched
    powerPositions: 1000, // the power control's places (set by install)
    boardShown: false,    // the scoreboard in the page's own type
    board: null,          // what the game last said the scoreboard shows
    touchWords: null,     // as the game was last told
  };
  const $ = (id) => document.getElementById(id);
  const queue = (type, a, b, c, d) => _feltwickWebQueue(type, a, b, 0, 0, c || 0, d || 0);

  // ---- Layout ---------------------------------------------------------------

  const coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
  const controlsShown = () => page.touchSeen || page.tabbed || (coarse !== null && coarse.matches);

  function insets() {
    const cs = getComputedStyle($('safe'));
    const px = (v) => parseFloat(v) || 0;
    return {t: px(cs.paddingTop), r: px(cs.paddingRight), b: px(cs.paddingBottom), l: px(cs.paddingLeft)};
  }

  function place(el, x, y, w, h) {
    el.style.left = x + 'px';
    el.style.top = y + 'px';
    el.style.width = w + 'px';
    el.style.height = h === null ? '' : h + 'px';
  }

  // The game is told whether fingers play, so its texts speak of them.
  function sendTouchWords() {
    const on = controlsShown();
    if (page.touchWords === on) return;
    page.touchWords = on;
    queue(Ev.TouchWords, on ? 1 : 0, 0);
  }

  page.layout = function () {
    const vv = window.visualViewport;
    const vw = vv ? vv.width : window.innerWidth;
    const vh = vv ? vv.height : window.innerHeight;
    const s = insets();
    const avail = {x: s.l, y: s.t, w: Math.max(0, vw - s.l - s.r), h: Math.max(0, vh - s.t - s.b)};
    const body = document.body;
    const board = $('board');
    page.dpr = window.devicePixelRatio || 1;
    sendTouchWords();
    if (!controlsShown()) {
      body.classList.remove('bottom', 'side', 'boarded');
      board.hidden = true;
      page.boardShown = false;
      page.area = avail;
      return;
    }
    // The strip below the table, as high as its buttons wrap at this width,
    // or a column each side: whichever leaves the bigger table. Where the
    // frame's text would be too small to read, the scoreboard comes too:
    // above the table, or at the top of the left column.
    const pads = $('pads');
    $('hint').hidden = avail.w >= avail.h;
    const fit = (w, h) => Math.min(w / kW, h / kH);
    const measure = (withBoard) => {
      body.classList.remove('side');
      body.classList.add('bottom');
      body.classList.toggle('boarded', withBoard);
      board.hidden = !withBoard;
      place(pads, avail.x, 0, avail.w, null);
      place(board, avail.x, 0, avail.w, null);
      const strip = pads.offsetHeight;
      const top = withBoard ? board.offsetHeight : 0;
      const side = withBoard ? kBoardColumn : kSideColumn;
      return {strip: strip, top: top, side: side, below: fit(avail.w, avail.h - strip - top),
              beside: fit(avail.w - 2 * side, avail.h)};
    };
    let m = measure(false);
    const small = Math.max(m.below, m.beside) * 14 < kSmallestText;
    if (small) m = measure(true);
    page.boardShown = small;
    if (m.beside > m.below) {
      body.classList.remove('bottom');
      body.classList.add('side');
      const column = (avail.w - Math.floor(m.beside * kW)) / 2;
      if (small) {
        // The buttons at the foot of the column as high as they need, the
        // scoreboard above them in the rest.
        place($('pad-a'), avail.x, avail.y, column, null);
        const padH = Math.min(avail.h, $('pad-a').offsetHeight);
        place($('pad-a'), avail.x, avail.y + avail.h - padH, column, padH);
        place(board, avail.x, avail.y, column, avail.h - padH);
      } else {
        place($('pad-a'), avail.x, avail.y, column, avail.h);
      }
      place($('pad-b'), avail.x + avail.w - column, avail.y, column, avail.h);
      // Buttons at full size, one above the other, or smaller where a
      // column would otherwise run past the screen.
      body.classList.remove('tight');
      const needed = (pad) => [...pad.children].filter((b) => !b.hidden)
        .reduce((sum, b) => sum + b.offsetHeight + 6, 6);
      if (needed($('pad-a')) > avail.h || needed($('pad-b')) > avail.h) body.classList.add('tight');
      page.area = {x: avail.x + column, y: avail.y, w: avail.w - 2 * column, h: avail.h};
    } else {
      // The table and the strip together, centred: the buttons right below
      // the table, where a thumb finds them.
      const h = Math.max(0, Math.min(avail.h - m.strip - m.top, m.below * kH));
      const y = avail.y + m.top + Math.max(0, avail.h - m.strip - m.top - h) / 2;
      page.area = {x: avail.x, y: y, w: avail.w, h: h};
      place(pads, avail.x, y + h, avail.w, m.strip);
      if (small) place(board, avail.x, y - m.top, avail.w, m.top);
    }
    showPower();
  };

  // The client area in device px, whole and never past the visible screen.
  page.clientSize = function () {
    if (document.hidden) return [0, 0];
    return [Math.floor(page.area.w * page.dpr), Math.floor(page.area.h * page.dpr)];
  };

  // A present at (offX, offY, dw, dh) of the client area, device px: the
  // canvas's box in CSS px, its style touched only when it changed.
  page.placeCanvas = function (canvas, offX, offY, dw, dh, scale, whole) {
    page.plan = {offX: offX, offY: offY, scale: scale};
    page.placed = [canvas, offX, offY, dw, dh, scale, whole];
    const d = page.dpr;
    const key = [page.area.x, page.area.y, offX, offY, dw, dh, d, whole].join(',');
    if (key === page.canvasKey) return;
    page.canvasKey = key;
    const st = canvas.style;
    st.left = page.area.x + offX / d + 'px';
    st.top = page.area.y + offY / d + 'px';
    st.width = dw / d + 'px';
    st.height = dh / d + 'px';
    st.imageRendering = whole ? 'pixelated' : 'auto';
  };

  // A point of the page in client-area device px.
  const client = (e) => [Math.round((e.clientX - page.area.x) * page.dpr),
                         Math.round((e.clientY - page.area.y) * page.dpr)];
  // Back-buffer px to client-area device px (rounded up, so that the game's
  // truncation maps it back to the same pixel) and back, by the last present.
  const toClient = (bx, by) => [Math.ceil(page.plan.offX + bx * page.plan.scale),
                                Math.ceil(page.plan.offY + by * page.plan.scale)];
  const toBuffer = (cx, cy) => [(cx - page.plan.offX) / page.plan.scale, (cy - page.plan.offY) / page.plan.scale];

  // ---- Pointers ----------------------------------------------------------------

  // The finger (or pen) that plays: {id, kind: 'table' | 'spin' | 'idle', ...}.
  let finger = null;

  function onSpinBall(e) {
    const v = page.view;
    if (!v || !v.inGame || v.frameOver || v.helpVisible || v.questionOpen) return false;
    const [bx, by] = toBuffer(...client(e));
    const grab = Math.max(page.spin.grab, kFingerGrab * page.dpr / page.plan.scale);
    const dx = bx - page.spin.x;
    const dy = by - page.spin.y;
    return dx * dx + dy * dy < grab * grab;
  }

  // The spin dot moves with the finger from where it was, never faster
  // than one unit of spin per kSpinTravel CSS px, so a small table on a
  // phone still gives fine spin.
  function spinPoint(f, e) {
    const perCss = Math.min(page.dpr / page.plan.scale, page.spin.radius / kSpinTravel);
    const bx = f.dotX + (e.clientX - f.x0) * perCss;
    const by = f.dotY + (e.clientY - f.y0) * perCss;
    return toClient(bx, by);
  }

  function fingerDown(e) {
    if (!page.touchSeen) {
      page.touchSeen = true;
      page.relayout();
    }
    if (finger || page.shooter !== null) return;  // a second finger does not play
    finger = {id: e.pointerId, x0: e.clientX, y0: e.clientY, far: false, kind: 'table', lastX: e.clientX,
              lastY: e.clientY, restX: 0, restY: 0};
    try {
      e.target.setPointerCapture(e.pointerId);
    } catch (err) {
    }
    if (!page.gesture()) {
      finger.kind = 'idle';  // it started a new run, and does only that
    } else if (page.view && page.view.arranging) {
      // Arranging: the finger is the mouse's button, so a drag from a ball
      // carries it and a tap elsewhere puts the ball picked up there.
      finger.kind = 'arrange';
      queue(Ev.LeftDown, ...client(e));
    } else if (onSpinBall(e)) {
      finger.kind = 'spin';
      const v = page.view;
      finger.dotX = page.spin.x + v.spinSide * page.spin.radius;
      finger.dotY = page.spin.y - v.spinTop * page.spin.radius;
      queue(Ev.LeftDown, ...toClient(finger.dotX, finger.dotY));
    } else {
      // Where it went down, with no travel: the cue stays as it was.
      queue(Ev.TouchMove, ...client(e), 0, 0);
    }
  }

  // The travel since the last report in hundredths of a CSS px, whole,
  // the rest carried to the next.
  function travel(f, e) {
    const tx = (e.clientX - f.lastX) * 100 + f.restX;
    const ty = (e.clientY - f.lastY) * 100 + f.restY;
    f.lastX = e.clientX;
    f.lastY = e.clientY;
    const dx = Math.trunc(tx);
    const dy = Math.trunc(ty);
    f.restX = tx - dx;
    f.restY = ty - dy;
    return [dx, dy];
  }

  function fingerMove(e) {
    if (!finger || e.pointerId !== finger.id) return;
    if (Math.hypot(e.clientX - finger.x0, e.clientY - finger.y0) > kTapSlop) finger.far = true;
    if (finger.kind === 'spin') queue(Ev.Move, ...spinPoint(finger, e));
    else if (finger.kind === 'arrange') queue(Ev.Move, ...client(e));
    else if (finger.kind === 'table') queue(Ev.TouchMove, ...client(e), ...travel(finger, e));
  }

  // A tap is the game's tap where it lifted (a menu row, the cue ball's
  // place in the D, a ball to aim at); a drag has aimed already, or moved
  // the cue ball's shadow, and places nothing. A cancelled touch plays nothing.
  function fingerUp(e, cancelled) {
    if (!finger || e.pointerId !== finger.id) return;
    const f = finger;
    finger = null;
    if (f.kind === 'arrange') {
      queue(Ev.LeftUp, ...client(e));
    } else if (f.kind === 'spin') {
      if (cancelled) queue(Ev.RightDown, 0, 0);
      queue(Ev.LeftUp, ...spinPoint(f, e));
    } else if (f.kind === 'table' && !cancelled) {
      if (!f.far) queue(Ev.Tap, ...client(e), Math.round(kBallSlop * page.dpr));
    }
  }

  // The mouse as on the desktop: moves aim, the left button charges, the
  // right one cancels. A button pressed while another is held arrives as a
  // move with that button.
  function mouseButton(e, down) {
    const p = client(e);
    if (e.button === 0) queue(down ? Ev.LeftDown : Ev.LeftUp, ...p);
    else if (e.button === 2 && down) queue(Ev.RightDown, 0, 0);
  }

  function installPointers() {
    const onControls = (e) => e.target instanceof Element && e.target.closest('#pads, #board');
    window.addEventListener('pointerdown', (e) => {
      if (onControls(e)) return;
      e.preventDefault();
      if (e.pointerType !== 'mouse') {
        fingerDown(e);
        return;
      }
      try {
        document.documentElement.setPointerCapture(e.pointerId);
      } catch (err) {
      }
      _feltwickWebQueue(Ev.Move, ...client(e), e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0);
      mouseButton(e, true);
      page.gesture();
    }, {passive: false});
    window.addEventListener('pointermove', (e) => {
      if (e.pointerType !== 'mouse') {
        fingerMove(e);
        return;
      }
      _feltwickWebQueue(Ev.Move, ...client(e), e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0);
      if (e.button === 0 || e.button === 2) mouseButton(e, (e.buttons & (e.button === 0 ? 1 : 2)) !== 0);
    });
    window.addEventListener('pointerup', (e) => {
      if (e.pointerType !== 'mouse') fingerUp(e, false);
      else mouseButton(e, false);
    });
    window.addEventListener('pointercancel', (e) => {
      if (e.pointerType !== 'mouse') fingerUp(e, true);
    });
    // No text selection, long-press menu, double-tap zoom or scrolling.
    for (const type of ['contextmenu', 'selectstart', 'dblclick', 'gesturestart']) {
      window.addEventListener(type, (e) => e.preventDefault());
    }
    // A touch the browser already scrolls or zooms with (a gesture of more
    // fingers) cannot be cancelled; asking only adds a warning.
    for (const type of ['wheel', 'touchstart', 'touchmove']) {
      window.addEventListener(type, (e) => {
        if (type !== 'wheel' && onControls(e)) return;
        if (e.cancelable) e.preventDefault();
      }, {passive: false});
    }
    window.addEventListener('wheel', wheel);
  }

  // The wheel sets the power a step per notch: whole notches go to the
  // game, the rest of a fine (touchpad) turn waits for more.
  let wheelRest = 0;
  function wheel(e) {
    if (e.deltaY === 0) return;
    const perNotch = e.deltaMode === 0 ? 100 : (e.deltaMode === 1 ? 3 : 1);  // px, lines, pages
    wheelRest -= e.deltaY / perNotch;
    const notches = Math.trunc(wheelRest);
    wheelRest -= notches;
    if (notches !== 0) queue(Ev.Wheel, notches, 0);
  }

  // ---- Keys ------------------------------------------------------------------------

  function codeOf(e) {
    switch (e.code) {
      case 'Digit1': case 'Numpad1': return 1;
      case 'Digit2': case 'Numpad2': return 2;
      case 'Digit3': case 'Numpad3': return 3;
      case 'Digit4': case 'Numpad4': return 4;
      case 'Digit5': case 'Numpad5': return 23;
      default: break;
    }
    switch (e.key) {
      case 'Escape': return Code.escape;
      case 'Enter': return Code.enter;
      case ' ': return Code.space;
      case 'Shift': return 14;
      case 'Control': return 15;
      case 'ArrowLeft': return 16;
      case 'ArrowRight': return 17;
      case 'PageUp': return Code.pageup;
      case 'PageDown': return Code.pagedown;
      case 'ArrowUp': return Code.up;
      case 'ArrowDown': return Code.down;
      case 'Backspace': return Code.backspace;
      // Tab reaches the page's buttons, except where the game takes it: to
      // pick a ball while arranging, to turn the help's page.
      case 'Tab': return page.view && (page.view.arranging || page.view.helpVisible) ? Code.tab : 0;
      default: break;
    }
    // Letters by the character they type, so they follow the layout.
    return Code[(e.key || '').toLowerCase()] || 0;
  }

  const onButton = (e) => e.target instanceof Element && e.target.closest('button') !== null;

  function installKeys() {
    const send = (type, a, b, e) => _feltwickWebQueue(type, a, b, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0);
    window.addEventListener('keydown', (e) => {
      // Keys with Alt or the system key belong to the browser and the desktop.
      if (e.altKey || e.metaKey) return;
      // Enter and Space on a focused button press that button, as on any page.
      if (onButton(e) && (e.key === 'Enter' || e.key === ' ')) return;
      // Ctrl+V is the browser's: its paste event brings the text.
      if (e.ctrlKey && (e.key === 'v' || e.key === 'V')) return;
      const code = codeOf(e);
      if (code !== 0) e.preventDefault();
      send(Ev.KeyDown, code, e.repeat ? 0 : 1, e);
      page.gesture();
    });
    window.addEventListener('keyup', (e) => {
      if (e.altKey || e.metaKey) return;
      if (onButton(e) && (e.key === 'Enter' || e.key === ' ')) return;
      const code = codeOf(e);
      if (code !== 0) e.preventDefault();
      send(Ev.KeyUp, code, 0, e);
    });
    window.addEventListener('blur', () => queue(Ev.FocusLost, 0, 0));
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) queue(Ev.FocusLost, 0, 0);
    });
    window.addEventListener('pagehide', () => _feltwickWebPageClosing());
    // A pasted shot code (or link) opens on a practice table.
    window.addEventListener('paste', (e) => {
      const text = e.clipboardData ? e.clipboardData.getData('text') : '';
      e.preventDefault();
      if (!page.gesture()) return;
      page.pasted = text;
      queue(Ev.Paste, 0, 0);
    });
  }

  // ---- Shot codes: the clipboard, the Share button, the replay's hash ----------------

  // Ctrl+C: the code on the clipboard, where the browser lets the page write it.
  page.copyText = function (text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return false;
    navigator.clipboard.writeText(text).catch(() => {});
    return true;
  };

  function shotLink(code) {
    return window.location.origin + window.location.pathname + window.location.search + '#shot=' + code;
  }

  function toast(text) {
    const t = $('shared');
    t.textContent = text;
    t.hidden = false;
    clearTimeout(page.toastTimer);
    page.toastTimer = setTimeout(() => { t.hidden = true; }, 2500);
  }

  // The Share button: the link through the system's share sheet where the
  // browser has one, else on the clipboard.
  page.share = function (code) {
    const url = shotLink(code);
    page.sharedLink = url;
    if (navigator.share) {
      navigator.share({title: 'Feltwick shot', url: url}).catch(() => {});
    } else if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(url).then(() => toast('Link to the shot copied'),
                                              () => toast(url));
    } else {
      toast(url);
    }
  };

  page.shotReplayed = function (hash) { document.body.dataset.shotHash = hash; };

  // ---- The touch controls ---------------------------------------------------------

  function press(code) {
    queue(Ev.KeyDown, code, 1);
    queue(Ev.KeyUp, code, 0);
  }

  // ---- What a screen reader is told ---------------------------------------------------

  // Each announcement of the game once, as a line of its own in the live
  // region, the last few kept for reading back.
  const kLinesKept = 40;
  function tell(text, n) {
    const log = $('said');
    const line = document.createElement('p');
    line.textContent = text;
    line.dataset.n = String(n);
    log.appendChild(line);
    while (log.childElementCount > kLinesKept) log.firstElementChild.remove();
  }

  function installButtons() {
    // The Tab key brings the buttons into sight the first time it reaches one.
    $('pads').addEventListener('focusin', () => {
      if (page.tabbed) return;
      page.tabbed = true;
      page.relayout();
    });
    // A button pressed by a finger or the mouse gives the keys back to the
    // game (Space and Enter would press it again); one reached by the
    // keyboard keeps the focus, as on any page.
    $('pads').addEventListener('click', (e) => {
      const b = e.target instanceof Element ? e.target.closest('button') : null;
      if (b && e.detail > 0) b.blur();
    }, true);
    for (const b of document.querySelectorAll('#pads button[data-key]')) {
      b.addEventListener('click', () => {
        if (page.gesture()) press(Code[b.dataset.key]);
      });
    }
    $('b-share').addEventListener('click', () => {
      if (page.gesture()) queue(Ev.Share, 0, 0);
    });
    $('b-fine').addEventListener('click', () => {
      if (!page.gesture()) return;
      page.fine = !page.fine;
      queue(Ev.Fine, page.fine ? 1 : 0, 0);
      $('b-fine').setAttribute('aria-pressed', String(page.fine));
    });
    // The power control: where the finger rests along it sets the power
    // (from the left, or from the bottom in a column); let go, it strikes;
    // let go off it (or a cancelled touch), the charge is dropped.
    const power = $('b-power');
    const placeOn = (e) => {
      const r = power.getBoundingClientRect();
      const u = document.body.classList.contains('side') ? (r.bottom - e.clientY) / r.height
                                                          : (e.clientX - r.left) / r.width;
      return Math.round(Math.min(1, Math.max(0, u)) * page.powerPositions);
    };
    const off = (e) => {
      const r = power.getBoundingClientRect();
      return e.clientX < r.left - kOffMargin || e.clientX > r.right + kOffMargin ||
             e.clientY < r.top - kOffMargin || e.clientY > r.bottom + kOffMargin;
    };
    const setPower = (e) => {
      page.powerAt = placeOn(e);
      queue(Ev.PowerSet, page.powerAt, 0);
      showPower();
    };
    power.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (page.shooter !== null || finger || power.classList.contains('disabled') || !page.gesture()) return;
      page.shooter = e.pointerId;
      try {
        power.setPointerCapture(e.pointerId);
      } catch (err) {
      }
      power.classList.add('charging');
      setPower(e);
    });
    power.addEventListener('pointermove', (e) => {
      if (e.pointerId !== page.shooter) return;
      const away = off(e);
      power.classList.toggle('off', away);
      if (!away) setPower(e);
    });
    const release = (e, cancelled) => {
      if (e.pointerId !== page.shooter) return;
      page.shooter = null;
      page.powerAt = null;
      if (cancelled || off(e)) queue(Ev.RightDown, 0, 0);
      else queue(Ev.PowerRelease, 0, 0);
      power.classList.remove('charging', 'off');
      showPower();
    };
    power.addEventListener('pointerup', (e) => release(e, false));
    power.addEventListener('pointercancel', (e) => release(e, true));
    // The game may drop a charge itself (the page hidden or left, Esc): the
    // control then stops showing one, the finger on it sets nothing more, and
    // letting go strikes nothing.
    page.followCharge = (charging) => {
      if (page.shooter === null) {
        page.chargeSeen = false;
        return;
      }
      if (charging) {
        page.chargeSeen = true;
      } else if (page.chargeSeen) {
        page.shooter = null;
        page.chargeSeen = false;
        page.powerAt = null;
        power.classList.remove('charging', 'off');
        showPower();
      }
    };
    // The nudges turn the cue a step, and go on while held.
    for (const nudge of [{id: 'b-left', steps: -1}, {id: 'b-right', steps: 1}]) {
      const b = $(nudge.id);
      const steps = nudge.steps;
      let timer = null;
      const stop = () => {
        if (timer !== null) clearTimeout(timer);
        timer = null;
      };
      b.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        stop();
        if (b.disabled || !page.gesture()) return;
        try {
          b.setPointerCapture(e.pointerId);
        } catch (err) {
        }
        queue(Ev.Nudge, steps, 0);
        const again = () => {
          queue(Ev.Nudge, steps, 0);
          timer = setTimeout(again, kNudgeRepeat);
        };
        timer = setTimeout(again, kNudgeDelay);
      });
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) b.addEventListener(type, stop);
    }
    const full = $('b-full');
    const root = document.documentElement;
    if (document.fullscreenEnabled && root.requestFullscreen) {
      full.hidden = false;
      full.addEventListener('click', () => {
        if (document.fullscreenElement) {
          document.exitFullscreen().catch(() => {});
        } else {
          root.requestFullscreen({navigationUI: 'hide'}).then(() => {
            if (screen.orientation && screen.orientation.lock) {
              screen.orientation.lock('landscape').catch(() => {});
            }
          }, () => {});
        }
      });
      document.addEventListener('fullscreenchange', () => {
        full.setAttribute('aria-pressed', String(!!document.fullscreenElement));
        full.textContent = document.fullscreenElement ? 'Exit full screen' : 'Full screen';
      });
    }
  }

  // What the game says after an iteration: which buttons do something now
  // and the switches' states.
  page.showControls = function (v) {
    if (v.announcements !== page.told) {
      page.told = v.announcements;
      if (v.announcement) tell(v.announcement, v.announcements);
    }
    page.view = v;
    // While a question waits, it alone is answered (on the table).
    const open = !v.questionOpen;
    const playing = open && v.inGame && !v.frameOver && !v.helpVisible;
    let relabelled = false;
    const set = (id, enabled, text) => {
      const b = $(id);
      b.disabled = !enabled;
      if (text !== undefined && b.textContent !== text) {
        b.textContent = text;
        relabelled = true;
      }
    };
    set('b-guide', playing, 'Guide: ' + ['off', 'line', 'full'][v.guideMode]);
    set('b-sound', playing, 'Sound: ' + (v.soundEnabled ? 'on' : 'off'));
    $('b-guide').setAttribute('aria-pressed', String(v.guideMode !== 0));
    $('b-sound').setAttribute('aria-pressed', String(v.soundEnabled));
    set('b-spin', playing);
    set('b-labels', playing);
    $('b-labels').setAttribute('aria-pressed', String(v.ballLabels));
    set('b-help', open && v.inGame);
    $('b-help').setAttribute('aria-pressed', String(v.helpVisible));
    // Concede and leave give their places to next frame and menu once the
    // frame is over, and to Yes and No (bigger than the drawn box's, for a
    // finger) while a question waits.
    const over = v.frameOver && open;
    $('b-concede').hidden = over || !open;
    $('b-leave').hidden = over || !open;
    $('b-next').hidden = !over;
    $('b-menu').hidden = !over;
    $('b-yes').hidden = open;
    $('b-no').hidden = open;
    set('b-concede', playing && v.humanAiming && !v.practice);
    set('b-leave', open && v.inGame);
    set('b-next', open && v.frameOver && !v.helpVisible);
    set('b-menu', open && v.frameOver && !v.helpVisible);
    set('b-fine', playing);
    set('b-left', playing && v.humanAiming);
    set('b-right', playing && v.humanAiming);
    $('b-power').classList.toggle('disabled', !(open && (v.humanAiming || v.charging)));
    if (page.followCharge) page.followCharge(v.charging);
    // Practice, retry, replay and share show only where they do something.
    // While arranging, the arranging buttons take the places of the shot's.
    const arranging = open && v.arranging;
    const shots = [['b-arrange', open && v.practice && (v.canArrange || v.arranging)],
                   ['b-putback', arranging], ['b-clearreds', arranging], ['b-rerack', arranging],
                   ['b-retry', open && v.canRetry && !arranging],
                   ['b-replay', open && v.canReplay && !arranging],
                   ['b-share', open && v.hasShot && !v.replaying && !arranging],
                   ['b-fine', !arranging], ['b-left', !arranging], ['b-power', !arranging],
                   ['b-right', !arranging]];
    for (const [id, shown] of shots) {
      if ($(id).hidden === shown) relabelled = true;
      $(id).hidden = !shown;
    }
    $('b-arrange').setAttribute('aria-pressed', String(!!v.arranging));
    showPower();
    // A longer label may wrap the strip onto another row: measured again.
    if (relabelled && page.relayout && controlsShown()) page.relayout();
  };

  const setText = (el, text) => {
    if (el.textContent !== text) el.textContent = text;
  };

  // The power control's fill where the finger is, and the game's power as a number.
  function showPower() {
    const power = $('b-power');
    const v = page.view;
    const at = page.powerAt === undefined || page.powerAt === null ? 0 : page.powerAt / page.powerPositions;
    const side = document.body.classList.contains('side');
    const fill = $('power-fill').style;
    fill.width = side ? '100%' : (100 * at).toFixed(2) + '%';
    fill.height = side ? (100 * at).toFixed(2) + '%' : '100%';
    let text = 'Power: slide, let go to shoot';
    if (v && v.powerByPosition) {
      text = v.power > 0.04 ? 'Power ' + (100 * v.power).toFixed(1) : 'Power 0: no shot';
    }
    setText($('power-text'), text);
    const now = v && v.powerByPosition ? String(Math.round(1000 * v.power) / 10) : '0';
    if (power.getAttribute('aria-valuenow') !== now) power.setAttribute('aria-valuenow', now);
  }

  // The scoreboard in the page's own type: both players with whose turn it
  // is, the break and the ball on, the message line; at FRAME OVER the
  // result. Only what changed is written.
  page.showBoard = function (b) {
    page.board = b;
    const over = !!(page.view && page.view.frameOver);
    for (let p = 0; p < 2; ++p) {
      const row = $('r-p' + p);
      setText(row.querySelector('.name'), b.names[p]);
      setText(row.querySelector('.score'), String(b.score[p]));
      setText(row.querySelector('.frames'), b.framesWon[p] === 1 ? '1 frame' : b.framesWon[p] + ' frames');
      row.classList.toggle('turn', !over && b.currentPlayer === p);
    }
    setText($('r-break'), over ? 'Frame over' : 'Break ' + b.currentBreak);
    setText($('r-on'), over ? '' : 'Ball on: ' + b.ballOn);
    const message = $('r-message');
    setText(message, b.message);
    message.classList.toggle('foul', b.messageIsFoul);
  };

  // ---- Start, end and failure -------------------------------------------------------

  // A key, click or touch: true when the game may take it, false when it
  // started a new run instead (which it then does alone).
  page.gesture = function () {
    if (Module.feltwickAudioGesture) Module.feltwickAudioGesture();
    return _feltwickWebGesture() !== 0;
  };

  // A run starts with the game's view cleared: it is told about fingers again.
  page.shown = function () {
    $('status').hidden = true;
    page.touchWords = null;
    sendTouchWords();
  };

  page.ended = function () {
    const s = $('status');
    s.textContent = 'Feltwick has stopped. Press a key, click or tap to play again.';
    s.hidden = false;
  };

  page.install = function (spinX, spinY, spinRadius, spinGrab, powerPositions) {
    page.spin = {x: spinX, y: spinY, radius: spinRadius, grab: spinGrab};
    page.powerPositions = powerPositions;
    if (page.installed) return;
    page.installed = true;
    installKeys();
    installPointers();
    installButtons();
    // A client area of the same size elsewhere is not presented again: the
    // canvas moves with it here.
    const relayout = () => {
      page.layout();
      if (page.placed) page.placeCanvas(...page.placed);
    };
    page.relayout = relayout;
    window.addEventListener('resize', relayout);
    window.addEventListener('orientationchange', relayout);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', relayout);
    if (coarse && coarse.addEventListener) coarse.addEventListener('change', relayout);
    page.layout();
  };

  return page;
})();
