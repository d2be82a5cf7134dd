// Percu's step sequencer: the step clock (free or locked to the host's beat), slices that end on
// step times, the hash-driven humanising and mutation of every hit, and the held notes that start,
// transpose and stop the groove.
#include <cmath>

#include "plugins/ritmello/Hash.h"
#include "plugins/ritmello/Percu.h"

namespace ritmello {

namespace {
constexpr double kFarthestStep = 4503599627370496.0;  // 2^52
}  // namespace

double Percu::stepTime(long long n) const noexcept {
  return double(n) + ((n & 1) != 0 ? 0.6 * gridSwing : 0.0);
}

void Percu::stop() noexcept {
  running = 0;
  info.step.store(-1);
}

void Percu::begin(double beat, double tempo, bool playing, const PercuSettings& s) noexcept {
  const double secondsPerBeat = tempo >= 10.0 ? 60.0 / std::fmin(tempo, 999.0) : 6.0;
  samplesPerStep = secondsPerBeat * 0.25 / s.speed * sampleRate;
  stepsPerBeat = 4.0 * s.speed;
  samplesPerBeat = sampleRate * secondsPerBeat;
  hostPlaying = playing ? 1 : 0;
  if (!std::isfinite(beat)) beat = 0.0;

  const bool runs = s.mode == kSozinho || (s.mode == kComODaw && playing) || heldCount > 0;
  if (!runs) {
    stop();
    return;
  }
  // A host position beyond 2^52 steps (years of music) is held there, where steps still count.
  const double p = std::fmax(-kFarthestStep, std::fmin(kFarthestStep, playing ? 4.0 * s.speed * beat
                                                                               : (running ? stepPos : 0.0)));
  const bool continues = running && std::fabs(p - lastStepPos) <= 0.02;
  const bool steady = continues && gridSwing == s.swing;
  if (!steady) {
    gridSwing = s.swing;
    long long n = (long long)std::floor(p) - 1;
    while (stepTime(n) < p - 0.001) ++n;
    // On a clock that carries on, more swing can move an odd step that has just fired back ahead
    // of the clock; it must not fire a second time.
    if (continues && n < nextStep) n = nextStep;
    nextStep = n;
  }
  stepPos = p;
  running = 1;
}

void Percu::process(float* const out[2], int frames, const PercuSettings& s) noexcept {
  int offset = 0;
  while (offset < frames) {
    int b = frames - offset < kSliceFrames ? frames - offset : kSliceFrames;
    while (running) {
      const double t = (stepTime(nextStep) - stepPos) * samplesPerStep;
      if (t < 0.5) {
        dispara(nextStep, s);
        ++nextStep;
        continue;
      }
      // A step exactly half a sample away still needs a slice of one sample before it fires.
      const double until = std::ceil(t - 0.5);
      if (until < double(b)) b = until < 1.0 ? 1 : int(until);
      break;
    }
    float* const slice[2] = {out[0] + offset, out[1] + offset};
    pedaco(slice, b, s);
    if (running) stepPos += double(b) / samplesPerStep;
    freeBeats += double(b) / samplesPerBeat;
    offset += b;
  }
  lastStepPos = stepPos;
}

void Percu::dispara(long long n, const PercuSettings& s) noexcept {
  info.step.store(int32_t(n & 0x7FFFFFFF));
  const uint32_t e = uint32_t(n) * 0x9E3779B1u;
  wahTarget = 220.0 * std::exp2(4.4 * unit32(e ^ 0xA440B0CAu));
  const double transpose = heldCount > 0 ? double(held[heldCount - 1] - kFirstGrooveNote) : 0.0;
  for (int i = 0; i < kTrackCount; ++i) {
    const uint32_t r = e ^ (uint32_t(i) * 0x85EBCA77u);
    const Trilha& tr = groove.t[i];
    if (tr.mudo != 0 || tr.volume == 0) continue;
    const long long length = tr.passos < 1 ? 1 : (tr.passos > kMaxSteps ? kMaxSteps : tr.passos);
    int kind = tr.passo[((n % length) + length) % length];
    if (kind >= kJeitoCount) kind = kApagar;
    int sound = tr.batida & (kBatidaCount - 1);
    double level = kind == kForte ? 1.15 : 0.75;
    double pitch = double(tr.tom) + s.pitch + transpose;
    const bool empty = kind == kApagar;
    if (unit32(r ^ 0xC2B2AE3Du) < (empty ? 0.14 : 0.6) * s.strangeness) {
      const double v = unit32(r ^ 0x85655C7Au);
      if (empty) level = 0.4125;
      if (v < 0.3) {
        sound = int(hash32(r ^ 0x48180AB7u) & 15u);
      } else if (v < 0.5) {
        pitch += double(hash32(r ^ 0x0ACAB8F4u) % 25u) - 12.0;
      }
      if (v >= 0.4) {
        kind = int(hash32(r ^ 0xCD7D6731u) & 3u) + kContrario;
      } else if (empty) {
        kind = kBatida;
      }
    }
    if (kind == kApagar) continue;
    if (kind == kTalvez && unit32(r ^ 0x9030156Eu) < 0.5) continue;
    const double gain = ((unit32(r ^ 0x52E2C3ABu) - 0.5) * 0.16 + 1.0) * tr.volume / 100.0 * level;
    const double hitPitch = pitch + (unit32(r ^ 0x159571E8u) - 0.5) * 0.12;
    const double pan = (0.12 + 0.07 * i) * ((i & 1) != 0 ? 1.0 : -1.0);
    bate(sound, gain, hitPitch, kind, pan, i, s);
    info.hitsTrack[i].fetch_add(1, std::memory_order_relaxed);
  }
}

void Percu::pressNote(int note, const PercuSettings& s) noexcept {
  if (heldCount < kMaxHeld) held[heldCount++] = note;
  if (!running) {
    gridSwing = s.swing;
    nextStep = 0;
    stepPos = 0.0;
    running = 1;
  }
}

void Percu::releaseNote(int note, const PercuSettings& s) noexcept {
  for (int i = 0; i < heldCount; ++i) {
    if (held[i] != note) continue;
    for (int j = i + 1; j < heldCount; ++j) held[j - 1] = held[j];
    --heldCount;
    break;
  }
  const bool keepsRunning = s.mode == kSozinho || (s.mode == kComODaw && hostPlaying);
  if (heldCount == 0 && !keepsRunning) stop();
}

void Percu::forgetHeldNotes() noexcept { heldCount = 0; }

}  // namespace ritmello
