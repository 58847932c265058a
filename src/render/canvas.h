// render: the records a frame is drawn into. A Canvas is the surface and
// everything drawing on it keeps from one frame to the next (what changed,
// the worked-out shapes and tints, the HUD band, the measuring mode); the
// Backgrounds are the empty table and the menu's dim of it, painted once
// and only read after. Each canvas keeps its own, so two canvases drawn in
// turn give two independent frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "state/helpers.h"
#include "state/state.h"

// ---- Tints -------------------------------------------------------------------

// One tint of a chain: toward a colour by factor.
struct Tint {
  Rgb toward;    // 0..255 each
  float factor;  // in [0, 1]
};
constexpr int kMaxChain = 4;  // tints one pass takes; longer chains run one by one
constexpr int kMaxSteps = 24;  // thresholds the compare path handles

// The thresholds of a chain's tables as bytes laid out as a pixel (blue,
// green, red, unused), biased for a signed compare: a channel value v has
// reached threshold k when (v ^ 0x80) > ((k - 1) ^ 0x80). A channel with
// fewer steps, and the unused byte, get 0x7F, which nothing exceeds.
struct TintSteps {
  uint32_t base;              // the tables' first entries as a pixel
  uint32_t above[kMaxSteps];  // per threshold, as a pixel
};

// A chain as tables, red, green, blue, and how to run it.
struct TintPlan {
  uint8_t lut[3][256];
  int steps;                 // largest rise of the three tables
  uint16_t mul[kMaxChain];   // per tint: trunc(n * f) = (n * mul) >> 16
  bool mulFits;              // every tint has its multiplier
  bool black;                // every tint is toward black
  TintSteps thresholds;      // when steps <= kMaxSteps
};

// The chains of a frame repeat every frame; their plans are kept.
struct KeptPlan {
  Tint chain[kMaxChain];
  int n = 0;  // 0: empty slot
  bool valid = false;
  uint64_t lastUse = 0;
  TintPlan plan;
};
constexpr int kKeptPlans = 24;
struct PlanCache {
  KeptPlan slots[kKeptPlans];
  uint64_t clock = 0;
};

// ---- Round shapes ---------------------------------------------------------------

// Inclusive pixel box, cut to the surface.
struct Box {
  int x0, y0, x1, y1;
};

// A round shape (shaded ball, disc, ring) as blend targets and amounts over
// its clipped box, kept for the next frames: while the player aims, every
// ball and shadow stays where it is, so each is worked out once per rest,
// not once per frame. A patch is found again only by every input it was
// made from.
enum PatchKind { kBallPatch, kDiscPatch, kRingPatch };
struct PatchKey {
  PatchKind kind;
  float cx, cy, radius, width, alpha;
  Rgb colour;
  bool operator==(const PatchKey& o) const {
    return kind == o.kind && cx == o.cx && cy == o.cy && radius == o.radius && width == o.width &&
           alpha == o.alpha && colour.r == o.colour.r && colour.g == o.colour.g &&
           colour.b == o.colour.b;
  }
};
struct Patch {
  PatchKey key = {kBallPatch, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, {0, 0, 0}};
  Box box = {0, 0, -1, -1};
  uint64_t lastUse = 0;
  int next = -1;  // the slot of the patch found right after this one last time
  std::vector<uint32_t> target;  // 0x00RRGGBB per pixel of the box, rows first
  std::vector<float> amount;     // blend amount per pixel; 0 leaves it
};
constexpr int kPatches = 96;  // more than one frame draws
struct PatchCache {
  Patch slots[kPatches];
  uint64_t clock = 0;
  // Frames draw their shapes in the same order, so the patch found after
  // the last one the frame before is looked at first. Slots, not pointers,
  // so that a copy of a canvas is a canvas of its own.
  int lastFound = -1;
};

// ---- What a frame changed ---------------------------------------------------------

struct RowSource {
  const uint32_t* pixels;
  uint32_t version;
};

// The 32-pixel blocks of each row written since the row was last put back
// and since the last present; nothing is known of a surface just attached
// (known false), so all of it counts as written.
struct Damage {
  bool known = false;
  uint64_t sinceRestore[kTableH] = {};
  uint64_t sincePresent[kTableH] = {};
  RowSource source[kTableH] = {};  // what each row was last put back from
};

// ---- The HUD band -----------------------------------------------------------------
//
// Rows 0..kHudBandRows-1 of a match frame start as the table background under
// the HUD's dim, its gold rule and the two player panels' boxes: the same
// pixels while the same player is active. Kept after a frame that drew
// nothing into them before the HUD, they are copied in place of the table
// background by the next such frame.
constexpr int kHudBandRows = 101;

struct Backgrounds;

struct HudBand {
  bool valid = false;
  bool active[2] = {false, false};
  const Backgrounds* from = nullptr;  // the backgrounds, at generation, it was drawn over
  uint32_t generation = 0;
  uint32_t pixels[kHudBandRows * kTableW];
};

// ---- The canvas ---------------------------------------------------------------------


// Between beginShapeMeasure and endShapeMeasure the canvas's shapes touch
// no pixel and note nothing as drawn: they only note the top surface row
// they would have touched.
struct Measure {
  bool on = false;
  int top = kTableH;
};

struct Canvas {
  // 1100 x 740 words 0x00RRGGBB, top row first, rows kTableW pixels apart;
  // set through setCanvasSurface, which forgets what was known of the last.
  uint32_t* pixels = nullptr;
  // What a match frame and a menu frame start from (renderFrame reads it).
  const Backgrounds* backgrounds = nullptr;
  // The widest pixel loops it may take: eight lanes (AVX2, where the
  // processor has it), four (SSE2, where the build has it) or one. The
  // live canvas is handed the run's setting (runLanes, app/). Every width
  // draws the same bits.
  LaneWidth lanes = LaneWidth::Eight;
  // Which widths ran, for the tests: counted through const canvases too,
  // as it changes nothing drawn.
  mutable LaneTally tally = {};
  // false: every frame puts the whole background back, as if nothing were
  // known of the frame before (to compare with the partial restore).
  bool partialRestore = true;
  Measure measure;
  Damage damage;
  PatchCache patches;
  PlanCache plans;
  HudBand band;
};

// A new canvas drawing on pixels, its frames starting from backgrounds.
Canvas canvasOn(uint32_t* pixels, const Backgrounds* backgrounds);

// The canvas draws on pixels from now on (kSurfaceBytes of them); all of
// it counts as changed, for the next restore and the next present.
void setCanvasSurface(Canvas& c, uint32_t* pixels);

// The empty table, painted by paintBackgrounds, and the same table dimmed
// as the main menu shows it, made with it once, so a menu frame copies it
// instead of tinting every pixel again. Fixed blocks rather than heap
// allocations: they cannot fail. painter is the canvas they are painted
// through, kept here so that painting needs no memory of its own.
struct Backgrounds {
  uint32_t table[kTableW * kTableH];
  uint32_t menu[kTableW * kTableH];
  uint32_t generation = 0;  // bumped by every paint: what was made from them is stale
  Canvas painter;
};
