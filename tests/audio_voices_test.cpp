// Sound cues becoming sounds, and the eight voices they play on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/sound.h"
#include "platform/headless/headless.h"

namespace {

// The records of their own: a sound, a game raising cues and a view with
// the sound on.
struct VoicesTest : ::testing::Test {
  // Declaration order matters here: members are initialised top to bottom, so the record must
  // exist before s refers to it, and s before bank does.
  std::unique_ptr<Sound> owned = std::make_unique<Sound>();
  Sound& s = *owned;
  const SoundBank& bank = s.bank;
  Game game{};
  View view{};
  // Leaves the voices closed, so a test can make some of them fail before it calls openVoices
  // itself. The seed is local and starts from kNoiseSeed, so each test gets the same samples.
  void SetUp() override {
    headless::reset();
    uint32_t seed = kNoiseSeed;
    buildSoundBank(s.bank, seed);
    view.soundEnabled = 1;
  }
  // Runs even when an ASSERT leaves a test early. Tests that have already closed their voices rely
  // on a repeated close doing nothing.
  void TearDown() override { closeVoices(s); }
  const std::vector<headless::VoiceStart>& starts() { return headless::voiceStarts(); }
};

TEST_F(VoicesTest, EachCuePlaysItsSound) {
  struct Case {
    const char* name;
    float ballHit, cushionHit;
    int strike, pocket, foul;
    const int16_t* expected;
    int count;
  };
  // Each row raises one cue and leaves the others at zero, so the single start expected below also
  // proves that a speed of 0.0 plays nothing.
  const Case cases[] = {
      {"light contact", 89.9f, 0.0f, 0, 0, 0, bank.clickSounds[0], 1543},
      {"medium from 90", 90.0f, 0.0f, 0, 0, 0, bank.clickSounds[1], 1543},
      {"still medium", 379.9f, 0.0f, 0, 0, 0, bank.clickSounds[1], 1543},
      {"hard from 380", 380.0f, 0.0f, 0, 0, 0, bank.clickSounds[2], 1543},
      {"soft cushion", 0.0f, 299.0f, 0, 0, 0, bank.cushionSoft, 2866},
      {"hard cushion from 300", 0.0f, 300.0f, 0, 0, 0, bank.cushionHard, 2866},
      {"strike", 0.0f, 0.0f, 1, 0, 0, bank.strikeSound, 2205},
      {"pocket", 0.0f, 0.0f, 0, 1, 0, bank.pocketSound, 9922},
      {"foul", 0.0f, 0.0f, 0, 0, 1, bank.foulSound, 8379},
  };
  for (const Case& c : cases) {
    // Starting each row with an empty log and idle voices is what makes index 0 and voice 0 right
    // for every row.
    headless::reset();
    openVoices(s);
    game.soundBallHit = c.ballHit;
    game.soundCushionHit = c.cushionHit;
    game.soundStrike = c.strike;
    game.soundPocket = c.pocket;
    game.soundFoul = c.foul;
    // Both calls are needed: the first takes the strike, ball, cushion and pocket cues, the second
    // only the foul.
    consumeSoundCues(game, view, s);
    consumeFoulCue(game, view, s);
    ASSERT_EQ(starts().size(), 1u) << c.name;
    EXPECT_EQ(starts()[0].voice, 0) << c.name;
    // Compares addresses, not contents: the voice is handed the bank's own buffer.
    EXPECT_EQ(starts()[0].samples, c.expected) << c.name;
    EXPECT_EQ(starts()[0].count, c.count) << c.name;
    EXPECT_EQ(game.soundBallHit, 0.0f) << c.name;
    EXPECT_EQ(game.soundCushionHit, 0.0f) << c.name;
    EXPECT_EQ(game.soundStrike + game.soundPocket + game.soundFoul, 0) << c.name;
    closeVoices(s);
  }
}

TEST_F(VoicesTest, OneFrameOfCuesPlaysInOrder) {
  openVoices(s);
  game.soundStrike = 1;
  game.soundBallHit = 500.0f;
  game.soundCushionHit = 120.0f;
  game.soundPocket = 1;
  game.soundFoul = 1;
  consumeSoundCues(game, view, s);
  // The order is fixed by the consumer, not by the order the cues were raised in. 500 is at least
  // 380, so the hard click; 120 is below 300, so the soft cushion.
  const int16_t* expected[] = {bank.strikeSound, bank.clickSounds[2],
                               bank.cushionSoft, bank.pocketSound};
  ASSERT_EQ(starts().size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(starts()[k].voice, k);
    EXPECT_EQ(starts()[k].samples, expected[k]) << "sound " << k;
  }
  // The foul waits for the judgement, not the frame.
  EXPECT_EQ(game.soundFoul, 1);
  consumeFoulCue(game, view, s);
  ASSERT_EQ(starts().size(), 5u);
  EXPECT_EQ(starts()[4].samples, bank.foulSound);
}

TEST_F(VoicesTest, CuesRaisedWhileSoundIsOffAreDiscarded) {
  openVoices(s);
  // Started while sound is on, so voice 0 is busy when it is switched off.
  playSound(s, view, bank.pocketSound, 9922);
  view.soundEnabled = 0;
  game.soundStrike = 1;
  game.soundBallHit = 200.0f;
  game.soundCushionHit = 400.0f;
  game.soundPocket = 1;
  game.soundFoul = 1;
  // The cues must be cleared even in silence, or they would all sound late once sound is switched
  // on again below.
  consumeSoundCues(game, view, s);
  consumeFoulCue(game, view, s);
  EXPECT_EQ(game.soundStrike + game.soundPocket + game.soundFoul, 0);
  EXPECT_EQ(game.soundBallHit, 0.0f);
  EXPECT_EQ(game.soundCushionHit, 0.0f);
  // playSound checks the setting itself; the final count of one start covers this call too.
  playSound(s, view, bank.strikeSound, 2205);
  // The sound already playing goes on.
  EXPECT_TRUE(headless::voicePlaying(0));
  EXPECT_EQ(headless::voiceResets(0), 0);

  view.soundEnabled = 1;
  consumeSoundCues(game, view, s);
  consumeFoulCue(game, view, s);
  EXPECT_EQ(starts().size(), 1u);
}

TEST_F(VoicesTest, NinthSoundOfAFrameIsDropped) {
  openVoices(s);
  for (int k = 0; k < 9; ++k) playSound(s, view, bank.clickSounds[k % 3], 1543);
  ASSERT_EQ(starts().size(), 8u);
  for (int v = 0; v < 8; ++v) {
    EXPECT_EQ(starts()[v].voice, v);
    EXPECT_EQ(headless::voiceReleases(v), 0) << "a fresh voice has nothing to release";
  }
  // Dropped, not queued: finishing a voice later plays nothing by itself.
  headless::finishVoice(5);
  // No cue is raised here, so a ninth start could only come from a queue.
  consumeSoundCues(game, view, s);
  EXPECT_EQ(starts().size(), 8u);
}

TEST_F(VoicesTest, FinishedVoiceIsReleasedAndReused) {
  openVoices(s);
  for (int k = 0; k < 8; ++k) playSound(s, view, bank.strikeSound, 2205);
  // Finished in the order 6, 2 but reused as 2, 6: the search takes the lowest free voice, not the
  // one idle longest.
  headless::finishVoice(6);
  headless::finishVoice(2);
  playSound(s, view, bank.foulSound, 8379);
  ASSERT_EQ(starts().size(), 9u);
  EXPECT_EQ(starts()[8].voice, 2);
  EXPECT_EQ(headless::voiceReleases(2), 1);
  // Voice 6 has finished too, but a finished voice is released only when it is taken again.
  EXPECT_EQ(headless::voiceReleases(6), 0);
  EXPECT_EQ(s.voices[2].samples, bank.foulSound);
  EXPECT_EQ(s.voices[2].count, 8379);
  playSound(s, view, bank.foulSound, 8379);
  EXPECT_EQ(starts()[9].voice, 6);
  // Voices 2 and 6 are busy again, so this one is dropped and the count stays at 10.
  playSound(s, view, bank.foulSound, 8379);
  EXPECT_EQ(starts().size(), 10u);
}

TEST_F(VoicesTest, VoiceThatFailedToOpenIsNeverUsed) {
  // Has to come before openVoices, which is where the failure takes effect.
  headless::setVoiceOpenFails(0, true);
  headless::setVoiceOpenFails(5, true);
  openVoices(s);
  for (int k = 0; k < 8; ++k) playSound(s, view, bank.cushionHard, 2866);
  // Eight sounds for six working voices: the last two are dropped.
  const int expected[] = {1, 2, 3, 4, 6, 7};
  ASSERT_EQ(starts().size(), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(starts()[k].voice, expected[k]);

  closeVoices(s);
  for (int v = 0; v < 8; ++v) {
    const bool opened = v != 0 && v != 5;
    EXPECT_EQ(headless::voiceResets(v), opened ? 1 : 0) << "voice " << v;
    EXPECT_EQ(headless::voiceCloses(v), opened ? 1 : 0) << "voice " << v;
    EXPECT_EQ(headless::voiceReleases(v), opened ? 1 : 0) << "voice " << v;
  }
}

TEST_F(VoicesTest, NoVoiceAtAllIsSilence) {
  for (int v = 0; v < 8; ++v) headless::setVoiceOpenFails(v, true);
  openVoices(s);
  game.soundStrike = 1;
  game.soundPocket = 1;
  consumeSoundCues(game, view, s);
  EXPECT_TRUE(starts().empty());
  // Cues are used up even when no voice can play them.
  EXPECT_EQ(game.soundStrike + game.soundPocket, 0);
  closeVoices(s);
  for (int v = 0; v < 8; ++v) EXPECT_EQ(headless::voiceCloses(v), 0);
}

TEST_F(VoicesTest, ShutDownReleasesOnlyUsedVoices) {
  openVoices(s);
  playSound(s, view, bank.strikeSound, 2205);
  playSound(s, view, bank.strikeSound, 2205);
  closeVoices(s);
  for (int v = 0; v < 8; ++v) {
    EXPECT_EQ(headless::voiceResets(v), 1) << "voice " << v;
    // Only voices 0 and 1 were given a buffer; the other six are reset and closed with nothing to
    // release.
    EXPECT_EQ(headless::voiceReleases(v), v < 2 ? 1 : 0) << "voice " << v;
    EXPECT_EQ(headless::voiceCloses(v), 1) << "voice " << v;
    EXPECT_FALSE(headless::voiceOpen(v));
  }
  // Closed voices play nothing, and a second shut-down closes nothing twice.
  playSound(s, view, bank.strikeSound, 2205);
  closeVoices(s);
  EXPECT_EQ(starts().size(), 2u);
  EXPECT_EQ(headless::voiceCloses(0), 1);
}

}  // namespace
