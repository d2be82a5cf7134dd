// The Trombone's voices: allocation and stealing, the zone choice on start and retarget, the
// Solo keys, the slide voice, the eye sounds, and the per-chunk rendering of all of them into the
// voice bus. The master chain that follows is in TromboneChain.cpp.
#include "plugins/slidora/Trombone.h"

#include <algorithm>
#include <cmath>

#include "framework/effects/LineMath.h"
#include "framework/effects/OwnerReset.h"
#include "plugins/slidora/TromboneMath.h"
#include "plugins/slidora/TromboneZones.h"

namespace slidora {

using slidora::kZonas;

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 4.0;

// True while a voice's envelope should rise: its key or slide is down, or the pedal keeps it.
// mixVoices steers the envelope by this, and publish reports the pitch only of such voices.
bool gated(const Trombone::Voice& v) noexcept { return v.held != 0 || v.sustained != 0; }

}  // namespace

Trombone::Trombone() noexcept {
  for (auto& value : published) value.store(0.0f, std::memory_order_relaxed);
}

// Order matters: the effects are prepared with the checked rate, and reset() comes last because it
// clears the lines they have just set up. The samples are not copied, so the pointer must stay
// valid for as long as voices or eyes are rendered.
void Trombone::prepare(double rate, const int16_t* samples) {
  sampleRate = fx::usableSampleRate(rate);
  section = samples;
  flanger.prepare(sampleRate);
  delay.prepare(sampleRate);
  reverb.prepare(sampleRate);
  reset();
}

void Trombone::reset() noexcept {
  for (Voice& v : voices) v = Voice{};
  for (EyeSound& e : eyeSlots) e = EyeSound{};
  for (int c = 0; c < 2; ++c) {
    wahS1[c] = wahS2[c] = 0;
    drivePrevious[c] = driveLow[c] = driveHigh[c] = 0;
  }
  flanger.clear();
  fx::zeroDelay(delay);
  reverb.clear();
  lastSize = -1;
  stackCount = 0;
  sustain = 0;
  first = 1;
  // A lastPitch of 0 means no earlier note, so the next start() begins on its own pitch instead of
  // gliding.
  bend = wheel = lastPitch = follower = meter = 0;
}

// noteOn and mixVoices draw from this one sequence, so an extra draw in either changes what the
// other gets.
double Trombone::draw() noexcept { return slidora::nextRandom(seed); }

// The first free voice, else the oldest released one, else the oldest held one; returned cleared,
// gated and with the next serial.
Trombone::Voice& Trombone::allocate() noexcept {
  Voice* chosen = nullptr;
  for (Voice& v : voices) {
    if (!v.active) {
      chosen = &v;
      break;
    }
  }
  if (chosen == nullptr) {
    chosen = &voices[0];
    // A voice kept only by the pedal has held 0 and so counts as released here. With held serial 5
    // and released serials 7 and 9, voice 7 is taken.
    for (Voice& v : voices) {
      if (v.held < chosen->held || (v.held == chosen->held && v.serial < chosen->serial)) chosen = &v;
    }
  }
  *chosen = Voice{};
  chosen->active = 1;
  chosen->held = 1;
  chosen->serial = ++lastSerial;
  return *chosen;
}

// The voice that Solo mode plays legato: the first gated-by-key voice that is not the slide.
Trombone::Voice* Trombone::legatoVoice() noexcept {
  for (Voice& v : voices) {
    if (v.active && v.held && !v.slide) return &v;
  }
  return nullptr;
}

void Trombone::start(int note, double pitch, double velocity, bool slideVoice) noexcept {
  Voice& v = allocate();
  v.note = note;
  v.slide = slideVoice ? 1 : 0;
  v.target = pitch;
  // Reads lastPitch before it is overwritten below: with glide on, a 67 after a 60 starts at 60
  // and slides up, in chords too.
  v.pitch = !slideVoice && settings.glide > 0.005 && lastPitch > 0 ? lastPitch : pitch;
  v.velocity = velocity;
  v.gain = std::pow(velocity, 1.3);
  v.zone = slidora::zoneFor(pitch, velocity);
  // Chords spread between 0.2 and 0.8 of the stereo field by note number.
  const double theta = slideVoice || settings.solo
                           ? kQuarterTurn
                           : (0.5 + 0.3 * std::sin(2.4 * note)) * std::numbers::pi / 2.0;
  v.gainL = std::numbers::sqrt2 * std::cos(theta);
  v.gainR = std::numbers::sqrt2 * std::sin(theta);
  lastPitch = pitch;
  beat = 0;
}

// Retargets a sounding voice, keeping its velocity and gain. The recording changes only when
// zoneFor names another zone and the pitch is at least 5 semitones from the current root: with
// root 60, 64.5 stays and 65 may switch.
void Trombone::aim(Voice& voice, double pitch) noexcept {
  lastPitch = pitch;
  voice.target = pitch;
  const int z = slidora::zoneFor(pitch, voice.velocity);
  if (z == voice.zone || std::fabs(pitch - kZonas[voice.zone].root) < 5.0) return;
  // Too far from the recording: fade this voice and continue in a copy on the new zone, from its
  // sustained part. With every voice busy the search may pick this very voice, which then
  // switches without a crossfade.
  const Voice copy = voice;
  // Releasing the old voice before allocate() makes it no longer count as held. The copy, taken
  // earlier, still has held and slide set, so later legato and slide lookups find the new voice
  // and skip the fading one.
  voice.held = 0;
  voice.release = 0.03;
  Voice& next = allocate();
  // The copy overwrites the whole voice, so the new serial is saved first; otherwise the voice
  // would keep its old age for stealing.
  const uint32_t serial = next.serial;
  next = copy;
  next.serial = serial;
  next.zone = z;
  next.position = next.tubaPosition = kZonas[z].loopStart;
  // Rising from 0 with the same 0.03 s time constant as the old voice's fall gives the crossfade.
  next.envelope = 0;
  next.attack = 0.03;
}

void Trombone::slide(double pitch) noexcept {
  for (Voice& v : voices) {
    if (v.active && v.held && v.slide) {
      if (pitch < 1.0) {
        // Only held is cleared, so the pedal does not keep a released slide sounding.
        v.held = 0;
      } else {
        aim(v, pitch);
      }
      return;
    }
  }
  if (pitch < 1.0) return;
  Voice& v = allocate();
  v.note = -1;
  v.slide = 1;
  v.pitch = v.target = pitch;
  v.velocity = 0.8;
  v.gain = std::pow(0.8, 1.3);
  v.zone = slidora::nearestZone(pitch);
  v.gainL = std::numbers::sqrt2 * std::cos(kQuarterTurn);
  v.gainR = 1.0;
  lastPitch = pitch;
  beat = 0;
}

// Closes the gaps in place and keeps the order of the remaining keys, the newest last.
void Trombone::forgetSoloKey(int note) noexcept {
  int kept = 0;
  for (int i = 0; i < stackCount; ++i) {
    if (stack[i] != note) stack[kept++] = stack[i];
  }
  stackCount = kept;
}

void Trombone::noteOn(int note, int velocity) noexcept {
  const double v = velocity / 127.0;
  if (note >= 24 && note <= 35) {
    bug(note - 24, 1.0, 0.0, 1.1 * v);
    return;
  }
  // At zero the test stops before draw(), so no random number is used up. A draw of 0.5 gives eye
  // 6, rate 1 and centre pan.
  if (settings.bugs > 0 && draw() < settings.bugs) {
    const int eye = static_cast<int>(12.0 * draw()) % 12;
    const double rate = std::exp2((14.0 * draw() - 7.0) / 12.0);
    const double pan = 1.6 * draw() - 0.8;
    bug(eye, rate, pan, (0.4 + 0.6 * settings.bugs) * 0.75 * v);
  }
  if (settings.solo) {
    // Removing the key first moves a repeated note to the top instead of storing it twice, so the
    // 128 MIDI notes fit the stack.
    forgetSoloKey(note);
    if (stackCount < kStackRoom) stack[stackCount++] = note;
    if (Voice* legato = legatoVoice()) {
      legato->note = note;
      aim(*legato, note);
      return;
    }
  }
  start(note, note, v, false);
}

void Trombone::noteOff(int note) noexcept {
  if (settings.solo) {
    forgetSoloKey(note);
    Voice* legato = legatoVoice();
    // Holding 60 then 64 and releasing 64 glides back to 60. Releasing 60 instead only removes it
    // from the stack, as the voice belongs to 64.
    if (legato != nullptr && legato->note == note && stackCount > 0) {
      legato->note = stack[stackCount - 1];
      aim(*legato, legato->note);
      return;
    }
  }
  for (Voice& v : voices) {
    if (v.active && v.held && !v.slide && v.note == note) {
      v.held = 0;
      v.sustained = sustain;
    }
  }
}

void Trombone::releaseAll() noexcept {
  stackCount = 0;
  for (Voice& v : voices) v.held = v.sustained = 0;
}

void Trombone::allNotesOff(bool fast) noexcept {
  releaseAll();
  if (!fast) return;
  // The short release lasts only for the current sound: allocate() restores the default when it
  // reuses the voice.
  for (Voice& v : voices) v.release = 0.004;
  for (EyeSound& e : eyeSlots) e.active = 0;
}

void Trombone::setSustain(bool down) noexcept {
  sustain = down ? 1 : 0;
  if (!down) {
    for (Voice& v : voices) v.sustained = 0;
  }
}

void Trombone::resetControllers() noexcept {
  setSustain(false);
  bend = 0;
  wheel = 0;
}

void Trombone::bug(int eye, double rate, double pan, double gain) noexcept {
  EyeSound* slot = nullptr;
  for (EyeSound& e : eyeSlots) {
    if (!e.active) {
      slot = &e;
      break;
    }
  }
  // With every slot busy, the sound that has read furthest into its recording gives way.
  if (slot == nullptr) {
    slot = &eyeSlots[0];
    for (EyeSound& e : eyeSlots) {
      if (e.position > slot->position) slot = &e;
    }
  }
  const double phi = (pan + 1.0) * kQuarterTurn;
  *slot = EyeSound{1, eye, 0.0, rate * 48000.0 / sampleRate, gain * std::numbers::sqrt2 * std::cos(phi),
                   gain * std::numbers::sqrt2 * std::sin(phi)};
}

// Adds up to kChunk frames of each active voice to the bus. Pitch, read rate and filter
// coefficient are set once per call; read heads, envelope and filters move per sample.
void Trombone::mixVoices(int n, double wobble, double vibrato) noexcept {
  const double dt = n / sampleRate;
  const double brightness = smoothed[kBrightness];
  const double tuba = smoothed[kTuba];
  const bool readTuba = tuba > 0.001;
  for (Voice& v : voices) {
    if (!v.active) continue;
    // The exponential step depends on the elapsed time, so splitting a stretch into shorter chunks
    // does not change the glide.
    v.pitch += (v.target - v.pitch) * (1.0 - std::exp(-dt / slidora::glideSeconds(settings.glide, v.slide)));
    v.drift = v.drift - 0.004 * v.drift + 0.02 * (draw() - 0.5);
    const slidora::Zona& z = kZonas[v.zone];
    const double r =
        slidora::voiceReadRate(v.pitch + bend + wobble + vibrato + 0.4 * v.drift, z.root, sampleRate);
    const double k = slidora::onePoleAt(slidora::brightnessCutoff(v.velocity, brightness, sampleRate), sampleRate);
    const bool on = gated(v);
    const double goal = on ? 1.0 : 0.0;
    const double c = slidora::approachCoefficient(on ? v.attack : v.release, sampleRate);
    const int16_t* s = section + z.start;
    const double loopEnd = z.loopEnd;
    const double loopLength = z.loopEnd - z.loopStart;
    for (int i = 0; i < n; ++i) {
      double x = slidora::cubicAt(s, v.position);
      if (readTuba) x += 1.1 * tuba * slidora::cubicAt(s, v.tubaPosition);
      v.position += r;
      // Half speed sounds an octave lower. The head moves even while tuba is off, so turning it up
      // finds it in step.
      v.tubaPosition += 0.5 * r;
      while (v.position >= loopEnd) v.position -= loopLength;
      while (v.tubaPosition >= loopEnd) v.tubaPosition -= loopLength;
      v.low1 += (x - v.low1) * k;
      v.envelope += (goal - v.envelope) * c;
      v.low2 += (v.low1 - v.low2) * k;
      const double y = v.envelope * v.low2 * v.gain;
      bus[0][i] += y * v.gainL;
      bus[1][i] += y * v.gainR;
    }
    // The gate test protects a new voice, whose envelope also starts near 0. Falling from 1 with
    // the default 0.045 s release takes about 0.4 s to get here.
    if (!on && v.envelope < 1e-4) v.active = 0;
  }
}

void Trombone::mixEyes(int n, double wobble) noexcept {
  // Eyes follow bend and wobble but not vibrato; a bend of 12 semitones doubles the read speed.
  const double q = std::exp2((bend + wobble) / 12.0);
  for (EyeSound& e : eyeSlots) {
    if (!e.active) continue;
    const slidora::Bicho& b = slidora::kBichos[e.eye];
    const int16_t* s = section + b.start;
    for (int i = 0; i < n; ++i) {
      // Eyes do not loop. Stopping three samples early leaves room for the neighbours the cubic
      // read needs.
      if (e.position + 3.0 >= b.length) {
        e.active = 0;
        break;
      }
      const double y = 0.5 * slidora::cubicAt(s, e.position);
      e.position += q * e.rate;
      bus[0][i] += e.gainL * y;
      bus[1][i] += e.gainR * y;
    }
  }
}

void Trombone::publish() noexcept {
  published[0].store(static_cast<float>(meter), std::memory_order_relaxed);
  double pitch = 0;
  // The gated voice in the highest slot gives the pitch, whatever its serial. Its gliding pitch is
  // reported, not its target.
  for (int i = kVoices - 1; i >= 0; --i) {
    if (voices[i].active && gated(voices[i])) {
      pitch = voices[i].pitch + bend;
      break;
    }
  }
  published[1].store(static_cast<float>(pitch), std::memory_order_relaxed);
  for (int eye = 0; eye < slidora::kEyeCount; ++eye) {
    bool playing = false;
    for (const EyeSound& e : eyeSlots) playing = playing || (e.active && e.eye == eye);
    published[2 + eye].store(playing ? 1.0f : 0.0f, std::memory_order_relaxed);
  }
}

}  // namespace slidora
