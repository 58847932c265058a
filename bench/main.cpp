// The benchmark program: the usual console report, then each cost that has
// a floor measured in the same run printed as a ratio to it (a frame to
// one copy of the frame, the live physics step to the reference step), so
// the figures mean the same on a fast machine and a slow one. With
// repetitions the medians are compared.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Ratio {
  const char* cost;
  const char* floor;
  const char* label;
};

const Ratio kRatios[] = {
    {"BM_RenderFrameAiming", "BM_CopyFrame", "aiming frame / copy of a frame"},
    {"BM_RenderFrameAimingWithText", "BM_CopyFrame", "aiming frame, text / copy of a frame"},
    {"BM_RenderFrameHeaviest", "BM_CopyFrame", "heaviest frame / copy of a frame"},
    {"BM_RenderFrameHeaviestWithText", "BM_CopyFrame", "heaviest frame, text / copy of a frame"},
    {"BM_RenderFrameHelpOverFrameOverWithText", "BM_CopyFrame",
     "help over FRAME OVER, text / copy of a frame"},
    {"BM_MeasureAimingScene", "BM_CopyFrame", "measuring the aiming scene / copy of a frame"},
    {"BM_TintWholeSurface", "BM_CopyFrame", "whole-surface tint / copy of a frame"},
    {"BM_PaintTableBackground", "BM_CopyFrame", "table background paint / copy of a frame"},
    {"BM_StepBreakShotAverage", "BM_StepBreakShotReference", "live break to rest / reference step"},
    {"BM_GameSin", "BM_LibrarySin", "game sin / C library sinf"},
    {"BM_GameCos", "BM_LibraryCos", "game cos / C library cosf"},
    {"BM_GameExp", "BM_LibraryExp", "game exp / C library expf"},
    {"BM_GameLog", "BM_LibraryLog", "game log / C library logf"},
    {"BM_GamePow", "BM_LibraryPow", "game pow / C library powf"},
    {"BM_GameAtan2", "BM_LibraryAtan2", "game atan2 / C library atan2f"},
};

// Passes everything to the console and keeps each benchmark's time per
// iteration in seconds: the median where repetitions gave one, else the
// run itself.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = r.run_name.str();
      const double seconds =
          r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      if (median || !fromMedian_[name]) seconds_[name] = seconds;
      if (median) fromMedian_[name] = true;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const Ratio& q : kRatios) {
      auto cost = seconds_.find(q.cost);
      auto floor = seconds_.find(q.floor);
      if (cost == seconds_.end() || floor == seconds_.end() || !(floor->second > 0.0)) continue;
      if (!header) {
        std::printf("\nRatios to a floor measured in this run:\n");
        header = true;
      }
      std::printf("  %-48s %7.2f x  (%.4g us / %.4g us)\n", q.label, cost->second / floor->second,
                  cost->second * 1e6, floor->second * 1e6);
    }
    std::fflush(stdout);
  }

 private:
  std::map<std::string, double> seconds_;
  std::map<std::string, bool> fromMedian_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
