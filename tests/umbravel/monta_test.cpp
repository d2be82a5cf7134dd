// Impulse building (`estica`, `monta`), the shared transform and the convolution kernels of
// every path this CPU can run.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>

#include "plugins/umbravel/ConvolutionKernels.h"
#include "plugins/umbravel/Fft1024.h"
#include "plugins/umbravel/Lugares.h"
#include "plugins/umbravel/Monta.h"
#include "tests/umbravel/harness.h"

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<float> sine(size_t n, double hz, double fs) {
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<float>(std::sin(2.0 * kPi * hz * i / fs));
  return v;
}

umbravel::Amostra mono(std::vector<float> x, double rate = 48000.0) {
  umbravel::Amostra a;
  // The order matters: left takes a copy first, and moving x into right before that would leave
  // left empty.
  a.left = x;
  a.right = std::move(x);
  a.rate = rate;
  return a;
}

umbravel::Pedido request(float tamanho = 100.0f, float cauda = 100.0f, int contrario = 0) {
  umbravel::Pedido p;
  p.tamanho = tamanho;
  p.cauda = cauda;
  p.contrario = contrario;
  return p;
}

// The head is stored backwards, with tap 0 in its last element, so that the kernel can run it
// forwards against the input. j must stay below kHead.
float sample(const umbravel::Resposta& r, int c, int j) { return r.head[c][umbravel::Resposta::kHead - 1 - j]; }

TEST(Estica, LengthFollowsTheRatioUpToTheCap) {
  struct Case {
    size_t n;
    double ratio;
    uint64_t cap;
    size_t expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The length is n times the ratio, rounded and then capped: 1001 x 0.5 = 500.5 gives 501, and
  // 1000 x 3 is cut to 2500. A ratio of 0 or NaN and an empty source give an empty result.
  const Case cases[] = {
      {1000, 1.0, 600, 600},    {1000, 1.0, 5000, 1000}, {1000, 2.0, 1u << 20, 2000},
      {1000, 0.5, 1u << 20, 500}, {1001, 0.5, 1u << 20, 501}, {1000, 3.0, 2500, 2500},
      {1000, 0.0, 5000, 0},     {1000, nan, 5000, 0},    {0, 2.0, 5000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, umbravel::estica(std::vector<float>(c.n, 0.5f), c.ratio, c.cap).size())
        << c.n << " x " << c.ratio << " cap " << c.cap;
}

TEST(Estica, RatioOneCopiesAndOtherRatiosResampleCleanly) {
  const std::vector<float> src = sine(4800, 1000.0, 48000.0);
  const std::vector<float> copy = umbravel::estica(src, 1.0, 1u << 20);
  EXPECT_EQ(0, std::memcmp(src.data(), copy.data(), src.size() * sizeof(float)));

  struct Case {
    double hz, ratio, expectedHz;
  };
  for (const Case c : {Case{1000.0, 2.0, 500.0}, Case{1000.0, 0.5, 2000.0},
                       Case{1500.0, 1.37, 1500.0 / 1.37}}) {
    // Stretching by the ratio divides the frequency by it, so 1500 Hz at 1.37 comes out near 1095
    // Hz.
    const std::vector<float> out = umbravel::estica(sine(4800, c.hz, 48000.0), c.ratio, 1u << 20);
    const std::vector<float> want = sine(out.size(), c.expectedHz, 48000.0);
    double worst = 0.0;
    // The first and last 200 samples are left out, where the source starts and stops abruptly.
    // Adding 200 to j, rather than taking it from the size, cannot wrap below zero for a short
    // result.
    for (size_t j = 200; j + 200 < out.size(); ++j)
      worst = std::max(worst, static_cast<double>(std::fabs(out[j] - want[j])));
    EXPECT_LT(worst, 2e-3) << c.hz << " Hz x " << c.ratio;
  }
  // Shrinking lowers the cut-off: 18 kHz does not fold back below the new Nyquist.
  const std::vector<float> folded = umbravel::estica(sine(4800, 18000.0, 48000.0), 0.5, 1u << 20);
  // Halved in length, 18 kHz would become 36 kHz and fold to 12 kHz. The RMS limit of 0.01 is some
  // 37 dB below the 0.707 of a full sine.
  double energy = 0.0;
  for (size_t j = 200; j + 200 < folded.size(); ++j) energy += folded[j] * folded[j];
  EXPECT_LT(std::sqrt(energy / (folded.size() - 400)), 0.01);
}

TEST(Monta, AUnitImpulseKeepsUnitLevel) {
  std::vector<float> x(2000, 0.0f);
  x[0] = 1.0f;
  const auto r = umbravel::monta(mono(x), request());
  // The 1999 zeros are trimmed; the one sample left fits in the head, so no partition is needed.
  EXPECT_EQ(0, r->partitions);
  EXPECT_NEAR(1.0f, sample(*r, 0, 0), 1e-6);
  EXPECT_NEAR(1.0f, sample(*r, 1, 0), 1e-6);
  EXPECT_EQ(0.0f, sample(*r, 0, 1));
  EXPECT_FLOAT_EQ(1.0f / 48000.0f, r->seconds);
  for (const float e : r->envelope) EXPECT_EQ(1.0f, e);
}

// Silence has no energy to scale by and an empty source has no sample at all; both still have to
// give a readable response, one silent sample long.
TEST(Monta, SilentOrEmptySourcesGiveOneSilentSample) {
  for (const std::vector<float>& x : {std::vector<float>(3000, 0.0f), std::vector<float>{}}) {
    const auto r = umbravel::monta(mono(x), request());
    EXPECT_EQ(0, r->partitions);
    EXPECT_FLOAT_EQ(1.0f / 48000.0f, r->seconds);
    for (const auto& ch : r->head)
      for (const float v : ch) EXPECT_EQ(0.0f, v);
    for (const float e : r->envelope) EXPECT_EQ(0.0f, e);
  }
}

TEST(Monta, LoudnessDoesNotDependOnTheSourceLevel) {
  vorlano::test::Noise noise{3};
  std::vector<float> x = noise.block(5000);
  for (size_t i = 0; i < x.size(); ++i) x[i] *= std::exp(-5.0f * i / x.size());
  std::vector<float> quiet = x;
  for (float& v : quiet) v *= 0.01f;
  const auto loud = umbravel::monta(mono(x), request());
  const auto soft = umbravel::monta(mono(quiet), request());
  ASSERT_EQ(loud->partitions, soft->partitions);
  // The 40 dB between the sources must vanish; the added 1e-9 keeps the tolerance above zero where
  // a sample is itself close to zero.
  for (int j = 0; j < 512; ++j)
    ASSERT_NEAR(sample(*loud, 0, j), sample(*soft, 0, j), 1e-5 * std::fabs(sample(*loud, 0, j)) + 1e-9);
}

TEST(Monta, SizeOneAtTheSourceRateCopiesTheRoom) {
  const auto room = umbravel::de(1);
  const auto r = umbravel::monta(*room, request());
  const size_t m = static_cast<size_t>(std::lround(r->seconds * 48000.0));
  EXPECT_LE(m, room->left.size());
  EXPECT_GT(m, room->left.size() - 1000);  // only the faded end is trimmed
  // Partitions are 512 samples long and the first 512 live in the head: m = 512 needs none, since
  // 1023 / 512 - 1 = 0, and m = 513 needs one.
  EXPECT_EQ(static_cast<int>((m + 511) / 512 - 1), r->partitions);
  // One gain, taken at the recording's peak, has to explain the whole head; resampling or an early
  // fade would break the match.
  const double gain = sample(*r, 0, 96) / room->left[96];
  for (int j = 0; j < 512; ++j)
    ASSERT_NEAR(sample(*r, 0, j), gain * room->left[j], 1e-6 * std::fabs(gain)) << j;
}

TEST(Monta, SizeIsCappedAtTenSeconds) {
  const auto r = umbravel::monta(*umbravel::de(2), request(600.0f));
  // Six times room 2's 2.6 s would be 15.6 s. Ten seconds are 480000 samples, 938 blocks of 512
  // when rounded up, less the one held by the head.
  EXPECT_EQ(937, r->partitions);
  EXPECT_NEAR(10.0, r->seconds, 0.001);
  umbravel::Pedido at96 = request(600.0f);
  at96.rate = 96000.0;
  EXPECT_NEAR(10.0, umbravel::monta(*umbravel::de(2), at96)->seconds, 0.001);
}

TEST(Monta, CaudaShapesTheDecayShownInTheEnvelope) {
  vorlano::test::Noise noise{8};
  // Steady noise has no decay of its own, so what the envelope loses comes from cauda alone.
  const umbravel::Amostra flat = mono(noise.block(96000));
  const auto untouched = umbravel::monta(flat, request(100.0f, 100.0f));
  const auto shortened = umbravel::monta(flat, request(100.0f, 75.0f));
  // 75 %: exp(-2.3 i / n); bin 60 sits 0.9375 of the way from bin 0, 18.7 dB down.
  EXPECT_NEAR(untouched->envelope[60], 1.0f, 0.015f);
  // exp(-2.3 x 0.9375) is -18.73 dB, and the envelope takes 55 dB for its full height, so about
  // 0.659 is expected.
  EXPECT_NEAR(shortened->envelope[60], 1.0f - 18.73f / 55.0f, 0.015f);
  EXPECT_NEAR(shortened->envelope[0], 1.0f, 0.015f);
}

TEST(Monta, ContrarioReversesAfterTheTrim) {
  vorlano::test::Noise noise{12};
  std::vector<float> x = noise.block(300);
  // The burst fades to about 0.05, not to nothing, so its last samples survive the trim. At 300
  // samples it fits in the head, which is as far as sample() can reach.
  for (size_t i = 0; i < x.size(); ++i) x[i] *= std::exp(-3.0f * i / 300.0f);
  x.resize(1300, 0.0f);  // trailing silence must not come first when reversed
  const auto normal = umbravel::monta(mono(x), request());
  const auto reversed = umbravel::monta(mono(x), request(100.0f, 100.0f, 1));
  const int m = static_cast<int>(std::lround(normal->seconds * 48000.0));
  EXPECT_EQ(normal->seconds, reversed->seconds);
  EXPECT_EQ(300, m);  // the silence is trimmed before the reversal
  EXPECT_NE(0.0f, sample(*reversed, 0, 0));
  for (int j = 0; j < m; ++j)
    ASSERT_NEAR(sample(*reversed, 0, j), sample(*normal, 0, m - 1 - j), 1e-5) << j;
}

TEST(Fft1024, MatchesTheDefinitionBothWays) {
  vorlano::test::Noise noise{21};
  std::vector<float> re = noise.block(1024), im = noise.block(1024);
  const std::vector<float> re0 = re, im0 = im;
  umbravel::Fft1024::tables().forward(re.data(), im.data());
  double worst = 0.0;
  // Each bin costs 1024 terms here, so one in seven is checked; 7 is odd, so both odd and even
  // bins come up.
  for (int b = 0; b < 1024; b += 7) {
    std::complex<double> sum = 0.0;
    for (int n = 0; n < 1024; ++n)
      sum += std::complex<double>(re0[n], im0[n]) * std::polar(1.0, -2.0 * kPi * b * n / 1024.0);
    worst = std::max(worst, std::abs(sum - std::complex<double>(re[b], im[b])));
  }
  EXPECT_LT(worst, 1e-3);
  // The inverse: the forward transform of the swapped pair, swapped back, over 1024.
  umbravel::Fft1024::tables().forward(im.data(), re.data());
  for (int n = 0; n < 1024; ++n) {
    ASSERT_NEAR(re[n] / 1024.0f, re0[n], 1e-5);
    ASSERT_NEAR(im[n] / 1024.0f, im0[n], 1e-5);
  }
}

TEST(ConvolutionKernels, EveryPathIsAccurateAndIndependentOfBatching) {
  const umbravel::ConvolutionKernels* paths[4];
  const int count = umbravel::convolutionKernelPaths(paths, 4);
  ASSERT_GE(count, 1);
  // The last path listed has to be the one convolutionKernels() returns.
  EXPECT_EQ(paths[count - 1], &umbravel::convolutionKernels());
  vorlano::test::Noise noise{31};
  const std::vector<float> head = noise.block(512), x = noise.block(512 + 40);
  constexpr int kCount = 5;
  const std::vector<float> hRe = noise.block(513 * kCount), hIm = noise.block(513 * kCount);
  const std::vector<float> xRe = noise.block(513 * kCount), xIm = noise.block(513 * kCount);
  const std::vector<float> acc0 = noise.block(513);
  for (int p = 0; p < count; ++p) {
    const umbravel::ConvolutionKernels& k = *paths[p];
    float batch[37], single[37];
    // 37 is no multiple of 4, 8 or 16, so a path working in vectors of those widths has to deal
    // with a remainder. The results must match bit for bit, or the sound would depend on the
    // host's block size.
    k.head(head.data(), x.data(), 37, batch);
    for (int i = 0; i < 37; ++i) k.head(head.data(), x.data() + i, 1, single + i);
    EXPECT_EQ(0, std::memcmp(batch, single, sizeof batch)) << k.name;
    for (int i = 0; i < 37; ++i) {
      double ref = 0.0;
      // A plain dot product, as the reversal is already in the stored head. Output i reads x[i] to
      // x[i + 511], so 37 outputs need 548 of the 552 samples.
      for (int j = 0; j < 512; ++j) ref += static_cast<double>(head[j]) * x[i + j];
      ASSERT_NEAR(batch[i], ref, 1e-4) << k.name << " output " << i;
    }

    // The delay line runs backwards: the last entry of xRe meets spectrum 0.
    const float* xLast = xRe.data() + 513 * (kCount - 1);
    const float* xLastIm = xIm.data() + 513 * (kCount - 1);
    // Starting from noise instead of zeros shows that the kernel adds to the accumulators.
    std::vector<float> re1 = acc0, im1 = acc0, re2 = acc0, im2 = acc0;
    k.spectra(re1.data(), im1.data(), hRe.data(), hIm.data(), xLast, xLastIm, kCount);
    for (int t = 0; t < kCount; ++t)
      k.spectra(re2.data(), im2.data(), hRe.data() + 513 * t, hIm.data() + 513 * t,
                xLast - 513 * t, xLastIm - 513 * t, 1);
    EXPECT_EQ(0, std::memcmp(re1.data(), re2.data(), 513 * sizeof(float))) << k.name;
    EXPECT_EQ(0, std::memcmp(im1.data(), im2.data(), 513 * sizeof(float))) << k.name;
    for (int b = 0; b < 513; ++b) {
      std::complex<double> sum(acc0[b], acc0[b]);
      for (int t = 0; t < kCount; ++t)
        sum += std::complex<double>(hRe[513 * t + b], hIm[513 * t + b]) *
               std::complex<double>(xLast[b - 513 * t], xLastIm[b - 513 * t]);
      ASSERT_NEAR(re1[b], sum.real(), 1e-5) << k.name << " bin " << b;
      ASSERT_NEAR(im1[b], sum.imag(), 1e-5) << k.name << " bin " << b;
    }
  }
}

}  // namespace
