// The 4× polyphase oversampler that the distortion and amplifier stages run inside: one 129-tap
// Kaiser low-pass at four times the base rate, used split into four 33-tap phases to interpolate
// and whole to decimate. Each use delays by 64 sub-samples (16 base-rate samples) going up and as
// many coming down: 32 base-rate samples per stage.
//
// OverTaps is designed once by the engine's prepare and read by every stage; Over is one stage's
// state for one channel. Both rings are stored twice (entry k and k + length always equal), so
// every dot product reads its taps as one contiguous run from the newest sample, with no wrap test.
// overStep runs on the render thread: no allocation, no branch per tap.
#pragma once

namespace hotvorlano {

inline constexpr int kTaps = 129;
inline constexpr int kPhaseTaps = 33;

struct OverTaps {
  double fir[kTaps] = {};            // taps summing to 1
  double poly[4][kPhaseTaps] = {};   // poly[p][m] = fir[4m + p]; poly[1..3][32] stay 0
};

struct Over {
  double in[2 * kPhaseTaps] = {};  // base-rate input ring, newest at inPos
  double out[2 * kTaps] = {};      // 4×-rate output ring, newest at outPos
  int inPos = 0;                   // 0 to 32
  int outPos = 0;                  // 0 to 128
};

// The modified Bessel function I0 as the first thirty terms of its series (no division by I0(β):
// the taps are normalised afterwards).
double besselI0(double x) noexcept;

// Windowed-sinc low-pass with cut-off 0.115 of the 4× rate (0.46 of the base rate), Kaiser β = 8,
// normalised to unit gain at DC, and its four phases.
void designOverTaps(OverTaps& taps) noexcept;

// Σ a[i]·b[i] over n terms, in four interleaved partial sums (the products do not wait on one
// another's additions).
inline double dot(const double* a, const double* b, int n) noexcept {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (; i < n; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}

// One base-rate sample x through a stage: interpolated into four sub-samples, each passed through
// `process` (the stage's own arithmetic, called four times in phase order), filtered and decimated.
// The decimated output is taken right after the first of the four new sub-samples.
template <class F>
inline double overStep(const OverTaps& taps, Over& o, double x, F&& process) noexcept {
  o.inPos = o.inPos == 0 ? kPhaseTaps - 1 : o.inPos - 1;
  o.in[o.inPos] = o.in[o.inPos + kPhaseTaps] = x;
  const double* in = o.in + o.inPos;
  double y = 0;
  for (int k = 0; k < 4; ++k) {
    o.outPos = o.outPos == 0 ? kTaps - 1 : o.outPos - 1;
    // The factor 4 restores the gain that stuffing three zeros between samples takes away.
    const double u = 4.0 * dot(taps.poly[k], in, kPhaseTaps);
    const double v = process(u);
    o.out[o.outPos] = o.out[o.outPos + kTaps] = v;
    if (k == 0) y = dot(taps.fir, o.out + o.outPos, kTaps);
  }
  return y;
}

}  // namespace hotvorlano
