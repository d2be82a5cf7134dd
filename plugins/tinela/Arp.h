// Arp: the kalimba's arpeggiator. Turns the keys held on the keyboard (or latched from the editor)
// into single notes or chords on a beat grid that follows the host's tempo and position: six
// orders, six step lengths, swing, one to three octaves and a hold (latch) switch. While it is off
// it passes notes straight to the instrument, still keeping the key list so that switching it on
// arpeggiates what is held.
//
// Written over the instrument it drives, which offers noteOn(note, velocity) and noteOff(note).
// The component owns one Arp by value beside its engine and calls everything here on the render
// thread only: begin once per block, press, lift and toggle for queued events, and play to render
// a stretch of the block with the steps that fall in it. The editor reaches it only through queued
// toggle commands and reads it only through the latch mask the component publishes. Nothing here
// allocates or locks.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "plugins/tinela/ArpSettings.h"

namespace tinela {

// Beat of step i: every second (odd) step is late by a third of a step at full swing.
inline double arpStepBeat(int64_t i, double stepBeats, double swing) noexcept {
  const double late = (i & 1) != 0 ? swing / 3.0 : 0.0;
  return (double(i) + late) * stepBeats;
}

// floor(steps) as a step number, held within ±2^62 (NaN at the low end) so that counting on from
// it never overflows, whatever beat the clock was given.
inline int64_t arpStepFloor(double steps) noexcept {
  constexpr double kFarthest = 4611686018427387904.0;  // 2^62
  if (!(steps > -kFarthest)) return -(int64_t(1) << 62);
  if (steps >= kFarthest) return int64_t(1) << 62;
  return int64_t(std::floor(steps));
}

class Arp {
 public:
  static constexpr int kMaxKeys = 64;
  static constexpr int64_t kNone = std::numeric_limits<int64_t>::min();  // no step fired yet

  struct Key {
    int32_t note;
    int32_t velocity;
    uint8_t down;  // 1 while physically held, 0 while only latched
  };
  static_assert(sizeof(Key) == 12);

  static constexpr int64_t kOutOfReach = 1000000000000000;  // samples: no step in sight

  // The next step and the samples until it, from the present beat.
  struct Step {
    int64_t index;
    int64_t samples;
  };

  Key keys[kMaxKeys] = {};
  int32_t count = 0;
  int32_t sounding[kMaxKeys] = {};  // notes started at the last step, not yet released
  int32_t soundingCount = 0;
  double beat = 0;
  double beatsPerSample = 1e-5;
  double lastStepBeats = 0;
  int64_t lastStep = kNone;
  int64_t stepCount = 0;  // steps since the arpeggio (re)started; drives the order
  int64_t lastIndex = -1;
  uint8_t wasPlaying = 0;
  uint8_t wasOn = 0;
  uint32_t rng = 2463534242u;

  // Once per render block, before its events: follows the host's beat while it plays (re-aligned
  // after a jump or a new step length), restarts at beat 0 when it stops, drops latched keys when
  // hold is off, and hands the notes over when the switch changes.
  template <class I>
  void begin(I& inst, double hostBeat, double tempo, bool playing, double sampleRate,
             const ArpSettings& s) noexcept {
    beatsPerSample = tempo / 60.0 / sampleRate;
    if (playing) {
      if (!wasPlaying || std::fabs(hostBeat - beat) > 0.02) lastStep = kNone;
      beat = hostBeat;
    } else if (wasPlaying) {
      beat = 0;
      lastStep = kNone;
    }
    wasPlaying = playing;
    if (s.stepBeats != lastStepBeats) {
      lastStepBeats = s.stepBeats;
      lastStep = kNone;
    }
    if (!s.hold) removeLatched();
    if (count == 0) releaseSounding(inst);
    if ((s.on != 0) == (wasOn != 0)) return;
    wasOn = s.on;
    if (s.on) {
      for (int k = 0; k < count; ++k) inst.noteOff(keys[k].note);  // they sounded directly
      lastStep = kNone;
      stepCount = 0;
      if (!playing) beat = 0;
    } else {
      releaseSounding(inst);
      removeLatched();
    }
  }

  // A note-on with velocity above 0.
  template <class I>
  void press(I& inst, int note, int velocity, const ArpSettings& s) noexcept {
    if (s.on && s.hold && !anyDown()) count = 0;  // a new chord replaces the latched one
    const bool wasEmpty = count == 0;
    if (const int k = find(note); k >= 0) {
      keys[k].velocity = velocity;
      keys[k].down = 1;
    } else if (count < kMaxKeys) {
      keys[count++] = {note, velocity, 1};
    }
    if (!s.on) {
      inst.noteOn(note, velocity);
      return;
    }
    if (wasEmpty) firstKeyStart(inst, s);
  }

  // A note-off (or a note-on with velocity 0). With hold on the key stays latched.
  template <class I>
  void lift(I& inst, int note, const ArpSettings& s) noexcept {
    if (const int k = find(note); k >= 0) {
      if (s.on && s.hold) {
        keys[k].down = 0;
      } else {
        remove(k);
      }
    }
    if (!s.on) inst.noteOff(note);
    if (s.on && count == 0) releaseSounding(inst);  // the arpeggio stops at once
  }

  // The editor's latch command: latches a key that is not in the list, drops one that is. Only
  // while the arpeggiator and hold are both on.
  template <class I>
  void toggle(I& inst, int note, int velocity, const ArpSettings& s) noexcept {
    if (!(s.on && s.hold)) return;
    if (const int k = find(note); k >= 0) {
      remove(k);
      if (count == 0) releaseSounding(inst);
    } else if (count < kMaxKeys) {
      const bool wasEmpty = count == 0;
      keys[count++] = {note, velocity, 0};
      if (wasEmpty) firstKeyStart(inst, s);
    }
  }

  // Plays one step: releases the previous step's notes and starts the next note (or chord) of the
  // order.
  template <class I>
  void fire(I& inst, const ArpSettings& s) noexcept {
    Key order[kMaxKeys];
    const int n = count;
    for (int k = 0; k < n; ++k) order[k] = keys[k];
    if (s.mode != kTocada) sortByNote(order, n);
    releaseSounding(inst);
    if (n == 0) return;
    const int64_t octaves = s.octaves < 1 ? 1 : s.octaves;
    const int64_t h = n * octaves;
    const int64_t c = stepCount;
    if (s.mode == kAcorde) {
      const int shift = int(c % octaves) * 12;
      for (int k = 0; k < n; ++k) {
        const int note = shift + order[k].note;
        if (note <= 120 && soundingCount <= 63) start(inst, note, order[k].velocity);
      }
      stepCount = c + 1;
      return;
    }
    const int64_t e = chooseIndex(s.mode, c, h);
    lastIndex = e;
    stepCount = c + 1;
    const Key& key = order[e % n];
    const int note = int(e / n) * 12 + key.note;
    if (note <= 120) start(inst, note, key.velocity);
  }

  // Renders `frames` samples through render(offset, count) in slices that end at every step due
  // inside them, firing each step exactly at its sample. A step due at the very end is left to
  // the next call, so an event at that sample is applied before the step plays.
  // Steps lie at least two thirds of a step apart, many samples at any tempo, so at most one is
  // due where a call starts; only where doubles no longer tell steps apart could more seem due at
  // once, and past two the call renders on instead. Every pass fires or renders.
  template <class I, class Render>
  void play(I& inst, int frames, const ArpSettings& s, Render&& render) noexcept {
    int p = 0, dueAtOnce = 0;
    while (p < frames) {
      const int n = frames - p;
      int b = n;
      int64_t inside = kNone;
      if (s.on && count > 0) {
        const Step next = nextStep(s);
        if (next.samples == 0 && dueAtOnce < 2) {
          ++dueAtOnce;
          lastStep = next.index;
          fire(inst, s);
          continue;
        }
        if (next.samples > 0 && next.samples < n) {
          b = int(next.samples);
          inside = next.index;
        }
      }
      render(p, b);
      p += b;
      beat += b * beatsPerSample;  // also while off: the free-running clock keeps time
      if (inside != kNone) {
        lastStep = inside;
        fire(inst, s);
      }
    }
  }

  // The step clock: the first step after the last fired one that is not earlier than the present
  // beat (half a sample's grace), and the whole samples until it. Two steps on from the one
  // before the beat lies past it; only a beat so large that doubles no longer tell steps apart
  // needs more, and there no step is in reach.
  Step nextStep(const ArpSettings& s) const noexcept {
    int64_t i = arpStepFloor(beat / s.stepBeats) - 1;
    if (lastStep != kNone && i <= lastStep) i = lastStep + 1;
    const double grace = beat - 0.5 * beatsPerSample;
    for (int tries = 0; arpStepBeat(i, s.stepBeats, s.swing) < grace; ++tries) {
      if (tries == 4) return {i, kOutOfReach};
      ++i;
    }
    const double until = (arpStepBeat(i, s.stepBeats, s.swing) - beat) / beatsPerSample - 1e-6;
    const double samples = std::ceil(until);
    if (samples <= 0) return {i, 0};
    return {i, samples < double(kOutOfReach) ? int64_t(samples) : kOutOfReach};  // NaN too
  }

  // The host's reset: physically held keys go (latched ones keep playing), the order restarts.
  // The instrument's voices are cleared at the same time, so nothing is released here.
  void hostReset() noexcept {
    int kept = 0;
    for (int k = 0; k < count; ++k) {
      if (!keys[k].down) keys[kept++] = keys[k];
    }
    count = kept;
    soundingCount = 0;
    lastStep = kNone;
    stepCount = 0;
  }

  // All sound off and all notes off: the list is emptied and the sounding notes released.
  template <class I>
  void clear(I& inst) noexcept {
    count = 0;
    releaseSounding(inst);
  }

  bool holds(int note) const noexcept { return find(note) >= 0; }

 private:
  int find(int note) const noexcept {
    for (int k = 0; k < count; ++k) {
      if (keys[k].note == note) return k;
    }
    return -1;
  }

  bool anyDown() const noexcept {
    for (int k = 0; k < count; ++k) {
      if (keys[k].down) return true;
    }
    return false;
  }

  void remove(int k) noexcept {
    for (int j = k + 1; j < count; ++j) keys[j - 1] = keys[j];
    --count;
  }

  void removeLatched() noexcept {
    int kept = 0;
    for (int k = 0; k < count; ++k) {
      if (keys[k].down) keys[kept++] = keys[k];
    }
    count = kept;
  }

  // Insertion sort: at most 64 keys, in place.
  static void sortByNote(Key* order, int n) noexcept {
    for (int k = 1; k < n; ++k) {
      const Key key = order[k];
      int j = k;
      while (j > 0 && order[j - 1].note > key.note) {
        order[j] = order[j - 1];
        --j;
      }
      order[j] = key;
    }
  }

  uint32_t nextRandom() noexcept {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return rng;
  }

  // Index 0 … h−1 into the key list repeated over the octaves (lowest octave first).
  int64_t chooseIndex(int32_t mode, int64_t c, int64_t h) noexcept {
    switch (mode) {
      case kDesce: return h - 1 - c % h;
      case kVaivem: {
        const int64_t d = 2 * h >= 4 ? 2 * h - 2 : 1;
        const int64_t b = c % d;
        return b < h ? b : d - b;
      }
      case kAcaso: {
        int64_t e = int64_t(nextRandom() % uint64_t(h));
        if (h >= 2 && e == lastIndex) e = (e + 1 + int64_t(nextRandom() % uint64_t(h - 1))) % h;
        return e;
      }
      default: return c % h;  // "Sobe", and "Tocada" over its unsorted list
    }
  }

  template <class I>
  void start(I& inst, int note, int velocity) noexcept {
    inst.noteOn(note, velocity);
    sounding[soundingCount++] = note;
  }

  template <class I>
  void releaseSounding(I& inst) noexcept {
    for (int k = 0; k < soundingCount; ++k) inst.noteOff(sounding[k]);
    soundingCount = 0;
  }

  // The first key of an empty list: the order restarts; with the host playing, a key early in a
  // step still plays that step, otherwise the free clock starts with step 0 at once.
  template <class I>
  void firstKeyStart(I& inst, const ArpSettings& s) noexcept {
    stepCount = 0;
    if (!wasPlaying) {
      beat = 0;
      lastStep = kNone;
      return;
    }
    const int64_t h = arpStepFloor(beat / s.stepBeats + 1e-9);
    if (lastStep != kNone && h <= lastStep) return;
    const double d = beat - arpStepBeat(h, s.stepBeats, s.swing);
    if (d > 0.5 * beatsPerSample && d < 0.4 * s.stepBeats) {
      lastStep = h;
      fire(inst, s);
    }
  }
};

}  // namespace tinela
