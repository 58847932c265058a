// The desktop voices end to end: SDL's disk driver writes the mixed output
// to a file, which must hold the played buffers sample for sample.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game.h"
#include "audio/sound.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// The disk driver plays in real time; 20 s is far beyond any buffer here,
// even on a loaded machine.
bool waitUntilDone(int v) {
  for (int i = 0; i < 4000 && !platformVoiceDone(v); ++i) SDL_Delay(5);
  return platformVoiceDone(v);
}

std::vector<int16_t> readSamples(const std::string& path) {
  std::vector<int16_t> samples;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return samples;
  unsigned char pair[2];
  // The file is little-endian 16-bit mono.
  while (std::fread(pair, 1, 2, f) == 2) {
    samples.push_back(static_cast<int16_t>(static_cast<uint16_t>(pair[0] | (pair[1] << 8))));
  }
  std::fclose(f);
  return samples;
}

size_t firstSound(const std::vector<int16_t>& samples, size_t from) {
  while (from < samples.size() && samples[from] == 0) ++from;
  return from;
}

struct SdlAudioTest : ::testing::Test {
  std::string path;
  void SetUp() override {
    resetGlobals();
    path = ::testing::TempDir() + "feltwick_audio_" + std::to_string(getpid()) + ".raw";
  }
  void TearDown() override {
    closeVoices(app.sound);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::remove(path.c_str());
  }
};

TEST_F(SdlAudioTest, PlayedBuffersReachTheDeviceUnchanged) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  openVoices(app.sound);
  for (int v = 0; v < kVoiceCount; ++v) ASSERT_TRUE(app.sound.voices[v].open) << "voice " << v;
  // The mixer writes the buffers' own samples: the output is in their format.
  SDL_AudioSpec format{};
  ASSERT_TRUE(sdl::audioOutputFormat(&format));
  EXPECT_EQ(format.freq, 22050);
  EXPECT_EQ(format.format, AUDIO_S16SYS);
  EXPECT_EQ(format.channels, 1);
  uint32_t seed = kNoiseSeed;
  buildSoundBank(app.sound.bank, seed);
  const int16_t* strike = app.sound.bank.strikeSound;
  const int16_t* thud = app.sound.bank.cushionHard;
  ASSERT_NE(strike[0], 0);
  ASSERT_NE(thud[0], 0);

  playSound(app.sound, app.view, strike, 2205);
  ASSERT_TRUE(waitUntilDone(0));
  // The finished voice is released and plays the next sound.
  playSound(app.sound, app.view, thud, 2866);
  EXPECT_EQ(app.sound.voices[0].samples, thud);
  EXPECT_FALSE(app.sound.voices[1].used);
  ASSERT_TRUE(waitUntilDone(0));
  closeVoices(app.sound);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the output is closed with the last voice";

  const std::vector<int16_t> out = readSamples(path);
  const size_t at = firstSound(out, 0);
  ASSERT_GE(out.size(), at + 2205);
  for (int i = 0; i < 2205; ++i) ASSERT_EQ(out[at + i], strike[i]) << "strike sample " << i;
  const size_t next = firstSound(out, at + 2205);
  ASSERT_GE(out.size(), next + 2866);
  for (int i = 0; i < 2866; ++i) ASSERT_EQ(out[next + i], thud[i]) << "thud sample " << i;
  EXPECT_EQ(firstSound(out, next + 2866), out.size()) << "only silence after the two sounds";
}

// Sounds started together on the first free voices reach the device as
// their sum, clipped to 16 bits; a ninth on eight busy voices is dropped.
TEST_F(SdlAudioTest, OverlappingSoundsMixAsTheirClippedSum) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  openVoices(app.sound);
  uint32_t seed = kNoiseSeed;
  buildSoundBank(app.sound.bank, seed);
  const int16_t* strike = app.sound.bank.strikeSound;     // 2205 samples
  const int16_t* hard = app.sound.bank.clickSounds[2];    // 1543
  const int16_t* pocket = app.sound.bank.pocketSound;     // 9922
  sdl::lockVoices();
  playSound(app.sound, app.view, strike, 2205);
  playSound(app.sound, app.view, hard, 1543);
  for (int i = 0; i < 6; ++i) playSound(app.sound, app.view, pocket, 9922);
  playSound(app.sound, app.view, pocket, 9922);
  sdl::unlockVoices();
  for (int v = 0; v < kVoiceCount; ++v) EXPECT_TRUE(app.sound.voices[v].used) << "voice " << v;
  EXPECT_EQ(app.sound.voices[0].samples, strike);
  EXPECT_EQ(app.sound.voices[1].samples, hard);
  for (int v = 0; v < kVoiceCount; ++v) ASSERT_TRUE(waitUntilDone(v)) << "voice " << v;
  closeVoices(app.sound);

  const std::vector<int16_t> out = readSamples(path);
  const size_t at = firstSound(out, 0);
  ASSERT_GE(out.size(), at + 9922);
  int clipped = 0;
  for (int i = 0; i < 9922; ++i) {
    int sum = 6 * pocket[i];
    if (i < 2205) sum += strike[i];
    if (i < 1543) sum += hard[i];
    const int want = sum > 32767 ? 32767 : (sum < -32768 ? -32768 : sum);
    clipped += want != sum;
    ASSERT_EQ(out[at + i], want) << "sample " << i;
  }
  EXPECT_GT(clipped, 0) << "six pocket drops at once go past 16 bits";
  // A ninth pocket drop would have made it seven in the sum above.
  EXPECT_EQ(firstSound(out, at + 9922), out.size()) << "only silence after the longest sound";
}

TEST_F(SdlAudioTest, NoAudioDriverLeavesTheGameSilent) {
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  ::testing::internal::CaptureStderr();
  openVoices(app.sound);
  const std::string said = ::testing::internal::GetCapturedStderr();
  for (int v = 0; v < kVoiceCount; ++v) EXPECT_FALSE(app.sound.voices[v].open) << "voice " << v;
  size_t lines = 0;
  for (char c : said) lines += c == '\n';
  EXPECT_LE(lines, 1u) << said;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

  uint32_t seed = kNoiseSeed;

  buildSoundBank(app.sound.bank, seed);
  game.soundStrike = 1;
  game.soundBallHit = 400.0f;
  game.soundFoul = 1;
  consumeSoundCues(game, app.view, app.sound);
  consumeFoulCue(game, app.view, app.sound);
  playSound(app.sound, app.view, app.sound.bank.pocketSound, 9922);
  for (int v = 0; v < kVoiceCount; ++v) EXPECT_FALSE(app.sound.voices[v].used) << "voice " << v;
  EXPECT_EQ(game.soundStrike + game.soundFoul, 0);
  EXPECT_EQ(game.soundBallHit, 0.0f);
}

}  // namespace
