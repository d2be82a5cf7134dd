/*
 * Runs the amplifier from settings to samples: render splits a call into chunks, and chunk works
 * out gains and filters once, then loops over the frames and, inside each frame, over the
 * channels. The gate, chopper, sweep and ring positions are shared by the channels and advance
 * once per frame, while filter memories and delay lines belong to each Channel. prepare has to
 * come first, since it allocates the lines that chunk indexes. A new model is not used at once:
 * chunk fades the wet signal out, swaps at a chunk's end, and the next chunk starts on the new
 * gains and fades back in.
 */
#include "plugins/hotvorlano/HotEngine.h"

#include <algorithm>
#include <cmath>

#include "framework/effects/LineMath.h"
#include "plugins/hotvorlano/Cabinet.h"
#include "plugins/hotvorlano/Chopper.h"
#include "plugins/hotvorlano/FlangerMath.h"
#include "plugins/hotvorlano/Gate.h"
#include "plugins/hotvorlano/Shapers.h"

namespace hotvorlano {

void HotEngine::prepare(double rate, int channelCount) {
  sampleRate = fx::usableSampleRate(rate);
  designOverTaps(taps);
  // The line holds 30 ms plus 8 spare samples, for example 1448 at 48000 Hz.
  flangerLen = int32_t(std::ceil(0.03 * sampleRate)) + 8;
  channels.assign(size_t(std::clamp(channelCount, 1, 2)), Channel{});
  for (Channel& c : channels) c.flangerLine.assign(size_t(flangerLen), 0.0);
  clear();
}

void HotEngine::clear() noexcept {
  for (Channel& c : channels) {
    // The line is moved out before the record is overwritten and moved back after, so its storage
    // survives; assigning Channel{} alone would free it and leave chunk an empty line.
    std::vector<double> line = std::move(c.flangerLine);
    std::fill(line.begin(), line.end(), 0.0);
    c = Channel{};
    c.flangerLine = std::move(line);
  }
  flangerPos = dryPos = 0;
  hold = 0;
  chopGain = fade = gateGain = 1;
  env = 0;
  lfoPhase = jitter = jitterTarget = outPeak = 0;
  first = true;
}

// The namespace qualifier matters: a plain ampGain would find this member and call itself without
// end.
double HotEngine::ampGain(int model, double hot) noexcept { return hotvorlano::ampGain(model, hot); }

namespace {

// The models a settings record asks for, kept inside the tables whatever the caller passed.
int32_t wantedDist(const HotSettings& s) noexcept { return std::clamp(s.dist, int32_t(0), int32_t(3)); }
int32_t wantedAmp(const HotSettings& s) noexcept { return std::clamp(s.amp, int32_t(0), int32_t(4)); }

// The followers that decay in silence (gate detector, output peak, chopper gain) end in exact
// zeros, as the filter states do, instead of settling on subnormal numbers.
double flushed(double v) noexcept { return v < 1e-20 ? 0.0 : v; }

}  // namespace

// Replaces coefficients only; the channels' cabState carries over. After a model swap this runs
// while the fade is still at 0.
void HotEngine::cabinet(int model) noexcept {
  const CabinetDesign d = designCabinet(model, sampleRate);
  std::copy(std::begin(d.cab), std::end(d.cab), std::begin(cab));
  cabGain = d.gain;
}

void HotEngine::render(const float* const* in, float* const* out, int frames, const HotSettings& s) noexcept {
  if (first) {
    curDist = wantedDist(s);
    curAmp = wantedAmp(s);
  }
  // A beat that is not a number anchors nothing (it would stop the chopper for good).
  const bool anchored = s.beatValid && std::isfinite(s.beat);
  // Only a beat that differs from the last one moves the clock, so a host that repeats one value
  // lets beatPos run on at the tempo instead of jumping back at each call.
  if (anchored && s.beat != lastHostBeat) beatPos = s.beat;
  lastHostBeat = anchored ? s.beat : 0.0;
  if (!channels.empty()) {
    // A call of 100 frames becomes chunks of 32, 32, 32 and 4.
    for (int offset = 0; offset < frames; offset += kMaxChunk) {
      chunk(in, out, offset, std::min(frames - offset, kMaxChunk), s);
    }
  }
  meters.peak.exchange(float(outPeak));
  meters.open.exchange(float(gateGain * chopGain));
  meters.phase.exchange(float(lfoPhase));
  meters.blocks.exchange(float(std::fmod(double(meters.blocks.load(std::memory_order_relaxed)) + 1.0, 4096.0)));
}

void HotEngine::chunk(const float* const* in, float* const* out, int offset, int frames,
                      const HotSettings& s) noexcept {
  const double rate = sampleRate;
  const double rate4 = 4.0 * rate;

  // Targets of this chunk, for the models in use.
  const double driveEff = effectiveDrive(s.drive, s.hot);
  const double distGain = distDrive(curDist, driveEff);
  const double targetLevels = robotLevels(driveEff);
  const int32_t dist = curDist;
  const double distMakeupTarget =
      levelling([&](double x) { return distShape(dist, x * distGain, targetLevels); });
  const double ampGainTarget = hotvorlano::ampGain(curAmp, s.hot);
  const int32_t amp = curAmp;
  const double ampMakeupTarget = levelling([&](double x) { return ampShape(amp, x * ampGainTarget); });
  // Entries match RampId by position, so a new ramp needs the same place in both lists.
  const double target[kRampCount] = {
      distGain,       distMakeupTarget, distWetShare(driveEff), flangerAmount(s.flanger, s.hot),
      flangerFeedback(s.feedback, s.hot), ampGainTarget, ampMakeupTarget, s.mix, s.volume, s.hot};

  // Ramps move the fraction E of the way to their targets over the chunk (15 ms); after
  // construction, a reset or a model switch they start at their targets.
  const double e = 1.0 - std::exp(-frames / (0.015 * rate));
  // At fade 0 the models may just have been swapped, and ramping would pair the old model's gains
  // with the new curve.
  const bool snap = first || fade <= 0.0;
  for (int r = 0; r < kRampCount; ++r) {
    if (snap) {
      ramps[r] = {target[r], 0.0};
    } else {
      // At 48000 Hz and 32 frames e is about 0.0435, so 32 equal steps cover about 4% of the
      // distance.
      ramps[r].step = (target[r] - ramps[r].value) * e / frames;
    }
  }
  const double glide = snap ? 1.0 : e;
  // These four move once per chunk, because the filters and hold rate built from them are also
  // worked out once per chunk.
  driveSmooth += (driveEff - driveSmooth) * glide;
  bassSmooth += (s.bassDb - bassSmooth) * glide;
  midSmooth += (s.midDb - midSmooth) * glide;
  trebleSmooth += (s.trebleDb - trebleSmooth) * glide;

  // The high-pass and tone stack tick inside the oversampled callback, so they are designed at
  // four times the rate; a base-rate design would put their corners about four times too high.
  const Biquad tight = highPass(kTightHz[curAmp], rate4, 0.7);
  const Biquad tone[3] = {lowShelf(140, rate4, bassSmooth), peaking(650, rate4, 0.7, gainA(midSmooth)),
                          highShelf(2800, rate4, trebleSmooth)};
  if (first || curAmp != cabModel) {
    cabinet(curAmp);
    cabModel = curAmp;
  }
  // Cleared only now, after the snap and the cabinet check have both read it.
  first = false;

  const GateCoefs gate = gateCoefs(s.gateDb, s.releaseMs, rate);
  const ChopCoefs chop = chopCoefs(s.tempo, rate);
  const double depth = flangerDepth(flangerLen, rate);
  // A full fade takes 6 ms, 288 frames at 48000 Hz. If the settings return to the current models
  // before it ends, the fade climbs back and nothing is swapped.
  const double fadeStep = 1.0 / (0.006 * rate);
  const bool sameModels = wantedDist(s) == curDist && wantedAmp(s) == curAmp;
  const double dcCoef = 1.0 - 2.0 * kPi * 15.0 / rate4;
  const double holdRate = robotHoldRate(driveSmooth, rate);
  const double levels = robotLevels(driveSmooth);
  const int32_t jitterPeriod = int32_t(0.09 * rate);
  const double peakDecay = 1.0 - 1.0 / (0.12 * rate);
  const size_t lineLen = size_t(flangerLen);
  const int nch = int(channels.size());

  for (int i = offset; i < offset + frames; ++i) {
    for (Ramp& r : ramps) r.value += r.step;
    const double driveGainV = ramps[kDriveGain].value, distMakeupV = ramps[kDistMakeup].value;
    const double distWetV = ramps[kDistWet].value, flangerAmtV = ramps[kFlangerAmt].value;
    const double fbAmtV = ramps[kFbAmt].value, ampGainV = ramps[kAmpGain].value;
    const double ampMakeupV = ramps[kAmpMakeup].value, mixV = ramps[kMixAmt].value;
    const double volumeV = ramps[kVolumeAmt].value, heatV = ramps[kHeat].value;

    // Every input is read before any output is written: the host may render in place.
    double x[2] = {};
    double p = 0.0;
    for (int ch = 0; ch < nch; ++ch) {
      const float v = in[ch][i];
      // A non-finite sample is replaced before it can enter the filter memories, where it would
      // keep circulating.
      x[ch] = std::isfinite(v) ? double(v) : 0.0;
      p = std::max(p, std::fabs(x[ch]));
    }

    gateStep(gate, p, env, hold, gateGain);
    env = flushed(env);
    // A long silent half step at a slow tempo would take the gain deep into subnormal numbers.
    chopGain = flushed(chopGain + (chopOn(beatPos, chop.latencyBeats, s.chopBeats) - chopGain) * chop.smoothing);
    beatPos += chop.beatsPerSample;
    fade = std::clamp(fade + (sameModels ? fadeStep : -fadeStep), 0.0, 1.0);

    lfoPhase += s.rateHz / rate;
    if (lfoPhase >= 1.0) lfoPhase -= 1.0;
    // The test sees the count before the decrement, so a reload of 4320 gives a new target exactly
    // 4320 frames later.
    if (jitterCount-- < 2) {
      seed = nextSeed(seed);
      jitterTarget = jitterValue(seed);
      jitterCount = jitterPeriod;
    }
    jitter += (jitterTarget - jitter) * 12.0 / rate;

    double q = 0.0;
    for (int ch = 0; ch < nch; ++ch) {
      Channel& c = channels[size_t(ch)];

      const double d = overStep(taps, c.distOver, gateGain * x[ch], [&](double u) {
        double driven = driveGainV * u;
        if (dist == 3) {
          // With a holdRate of 0.25 every fourth sub-sample is captured. Subtracting 1 instead of
          // zeroing keeps the remainder, so uneven ratios stay right on average. The value is held
          // before the gain, which therefore goes on ramping during a hold.
          c.holdPhase += holdRate;
          if (c.holdPhase >= 1.0) {
            c.holdPhase -= 1.0;
            c.held = u;
          }
          driven = driveGainV * c.held;
        }
        const double y = distShape(dist, driven, levels) * distMakeupV;
        // One-pole DC blocker at about 15 Hz: the change in input plus the decayed previous
        // output. It removes the offset an uneven curve adds.
        double dc = dcCoef * c.distDc[1] + (y - c.distDc[0]);
        if (std::fabs(dc) < 1e-20) dc = 0.0;
        c.distDc[0] = y;
        c.distDc[1] = dc;
        return u + (dc - u) * distWetV;
      });

      // Flanger: the channels' sweeps a quarter period apart.
      double* line = c.flangerLine.data();
      // The second channel's phase may pass 1, which is harmless because the sweep is a cosine of
      // it.
      const double delay = flangerDelay(lfoPhase + (ch == 0 ? 0.0 : 0.25), flangerAmtV, depth, jitter, heatV,
                                        rate, flangerLen);
      double r = flangerPos - delay;
      if (r < 0.0) r += double(flangerLen);
      // A tiny negative r can round to exactly flangerLen when wrapped; the min keeps the index
      // inside the line. Normally position 10 with delay 100.5 in a line of 1448 gives 1357.5, so
      // n is 1357 and t is 0.5.
      const size_t n = std::min(size_t(r), lineLen - 1);
      const double t = r - double(n);
      line[flangerPos] = 0.0;
      const double w = catmullRom(line[n == 0 ? lineLen - 1 : n - 1], line[n], line[(n + 1) % lineLen],
                                  line[(n + 2) % lineLen], t);
      // The tanh bounds what is fed back, so the loop cannot grow without limit. Feedback fades in
      // with the amount and is complete from one third; at amount 0 both it and m are 0 and f
      // equals d.
      const double written = d + std::min(3.0 * flangerAmtV, 1.0) * fbAmtV * std::tanh(w);
      line[flangerPos] = std::fabs(written) < 1e-15 ? 0.0 : written;
      const double m = std::min(1.4 * flangerAmtV, 1.0);
      const double f = (d + m * w) / (1.0 + 0.45 * m);

      const double a = overStep(taps, c.ampOver, f, [&](double u) {
        // Model 0 passes through the tone stack alone, with no high-pass, gain or curve.
        if (amp == 0) return tone[2].tick(tone[1].tick(tone[0].tick(u, c.tone[0]), c.tone[1]), c.tone[2]);
        const double shaped = ampShape(amp, tight.tick(u, c.tight) * ampGainV) * ampMakeupV;
        // The stored output is flushed with the passed one: a decay that kept it would settle on
        // the smallest subnormal number and stay there, slowing every later sub-sample.
        double dc = dcCoef * c.ampDc[1] + (shaped - c.ampDc[0]);
        if (std::fabs(dc) < 1e-20) dc = 0.0;
        c.ampDc[0] = shaped;
        c.ampDc[1] = dc;
        const double v = tone[2].tick(tone[1].tick(tone[0].tick(dc, c.tone[0]), c.tone[1]), c.tone[2]);
        // Small signals pass at unity slope, while large ones level off near 0.77.
        return std::tanh(1.3 * v) / 1.3;
      });

      double z = a;
      if (amp != 0) {
        for (int b = 0; b < 6; ++b) z = cab[b].tick(z, c.cabState[b]);
        z *= cabGain;
      }
      // Chopper and fade come after the limiter, so a fade of 0 silences the wet signal completely
      // before a swap.
      double wet = softLimit(z) * chopGain * fade;
      if (!std::isfinite(wet)) wet = 0.0;

      c.dry[dryPos] = x[ch];
      // The ring has 65 slots, so the one after the slot just written is 64 frames old: writing
      // slot 10 reads 11, and writing 64 reads 0.
      const double dryOld = c.dry[dryPos == kLatency ? 0 : dryPos + 1];
      const double mixed = (dryOld + (wet - dryOld) * mixV) * volumeV;
      // Bypass changes only the output: all processing goes on, and the peak meter still follows
      // the mixed signal.
      out[ch][i] = float(s.bypass ? dryOld : mixed);
      q = std::max(q, std::fabs(mixed));
    }

    // Both positions advance after the channel loop, because the channels share them.
    if (++flangerPos == flangerLen) flangerPos = 0;
    if (++dryPos > kLatency) dryPos = 0;
    outPeak = flushed(std::max(outPeak * peakDecay, q));
  }

  // Swapping here keeps one model for the whole chunk; the next chunk snaps its gains and
  // redesigns the cabinet before its first frame.
  if (fade <= 0.0) {
    curDist = wantedDist(s);
    curAmp = wantedAmp(s);
  }
}

}  // namespace hotvorlano
