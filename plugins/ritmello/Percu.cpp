// Percu's lifecycle: construction, prepare (which sizes every line) and reset, and the snapshot.
#include <algorithm>

#include "framework/effects/LineMath.h"
#include "framework/effects/OwnerReset.h"
#include "plugins/ritmello/Percu.h"

namespace ritmello {

namespace {

template <class V>
void zero(V& v) noexcept {
  std::fill(v.begin(), v.end(), 0.0f);
}

}  // namespace

Percu::Percu() noexcept = default;

void Percu::prepare(double rate, const int16_t* pcm) {
  sampleRate = fx::usableSampleRate(rate);
  samples = pcm;
  flanger.prepare(sampleRate);
  // Room for one period of a 25 Hz string, 1928 samples at 48 kHz; pedaco shortens a longer period
  // to fit.
  const size_t stringLength = size_t(sampleRate / 25.0) + 8;
  for (Corda& c : strings) {
    c.left.assign(stringLength, 0.0f);
    c.right.assign(stringLength, 0.0f);
  }
  // Four seconds hold the longest chop: half a beat at the slowest tempo begin allows, 6 seconds a
  // beat, is 3 seconds.
  const size_t chopLength = size_t(4.0 * sampleRate) + 8;
  chopL.assign(chopLength, 0.0f);
  chopR.assign(chopLength, 0.0f);
  delay.prepare(sampleRate);
  reverb.prepare(sampleRate);
  reset();
}

// The groove, the hit counters, nextStep and gridSwing keep their values. The last two need no
// clearing: with running at 0, begin and pressNote set them again when they start the clock.
void Percu::reset() noexcept {
  for (Voz& v : voices) v.active = 0;
  flanger.clear();
  fx::zeroDelay(delay);
  reverb.clear();
  for (int c = 0; c < 2; ++c) {
    wahS1[c] = wahS2[c] = 0.0;
    drivePrev[c] = driveLow[c] = driveDc[c] = 0.0;
    crushHeld[c] = 0.0;
  }
  for (Corda& s : strings) {
    zero(s.left);
    zero(s.right);
    s.lowL = s.lowR = 0.0;
    s.index = 0;
  }
  zero(chopL);
  zero(chopR);
  heldCount = 0;
  running = 0;
  freeBeats = 0.0;
  stepPos = 0.0;
  lastStepPos = 0.0;
  // Far above the hold lengths crushHold gives, so the first crushed sample is captured at once
  // instead of playing the zeros in crushHeld.
  crushCount = 1e9;
  info.step.store(-1);
  info.level.store(0.0f);
  ghostAmount = wahAmount = delaySend = reverbSend = 0.0;
  volumeGain = -1.0;
}

PercuInfo Percu::snapshot() const noexcept {
  PercuInfo s;
  s.step = info.step.load(std::memory_order_relaxed);
  s.level = info.level.load(std::memory_order_relaxed);
  for (int i = 0; i < kTrackCount; ++i) s.hitsTrack[i] = info.hitsTrack[i].load(std::memory_order_relaxed);
  for (int i = 0; i < kBatidaCount; ++i) s.hitsSound[i] = info.hitsSound[i].load(std::memory_order_relaxed);
  return s;
}

}  // namespace ritmello
