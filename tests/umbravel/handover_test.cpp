// Responses handed between a worker and the engine: when a new one is taken, how the crossfade
// runs partition by partition, when the old one comes back through `retired`, and a stress of
// publishing and freeing from another thread while the engine plays.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "tests/umbravel/harness.h"

namespace {

using vorlano::test::kFs;

// An engine fed a DC input of 1 through unit-gain responses, one sample per call so that the
// test can look at every partition boundary.
struct Dc {
  umbravel::LugarEngine e;
  std::vector<float> out;
  Dc() { e.prepare(kFs); }
  void run(size_t n) {
    const float one = 1.0f;
    for (size_t i = 0; i < n; ++i) {
      const float* in[2] = {&one, &one};
      float l = 0.0f, r = 0.0f;
      float* o[2] = {&l, &r};
      e.process(in, o, 1, 2, vorlano::test::wetOnly());
      out.push_back(l);
    }
  }
  void runTo(size_t sample) { run(sample - out.size()); }
};

// The weight of the incoming response at sample t of a crossfade whose response was taken at
// the end of the partition before `start`.
double weight(size_t t, size_t start) {
  const double p = static_cast<double>(t / 512) - static_cast<double>(start);
  const double w = std::clamp((static_cast<double>(t % 512) / 512.0 + p - 1.0) / 5.0, 0.0, 1.0);
  return w * w * (3.0 - 2.0 * w);
}

TEST(Handover, CrossfadeRunsFivePartitionsAndReleasesAfterTheSeventh) {
  Dc dc;
  umbravel::Resposta* a = vorlano::test::impulse(1.0f);
  umbravel::Resposta* b = vorlano::test::impulse(3.0f);
  umbravel::Resposta* c = vorlano::test::impulse(5.0f);
  dc.e.pending.store(a);
  dc.run(700);
  EXPECT_EQ(nullptr, dc.e.pending.load());  // installed by the first call
  dc.e.pending.store(b);
  dc.runTo(1023);
  EXPECT_EQ(b, dc.e.pending.load());
  dc.runTo(1024);  // taken at the partition end
  EXPECT_EQ(nullptr, dc.e.pending.load());

  dc.runTo(2000);
  dc.e.pending.store(c);  // waits for the running crossfade
  dc.runTo(9 * 512 - 1);
  EXPECT_EQ(nullptr, dc.e.retired.load());
  dc.runTo(9 * 512);  // end of the seventh partition: the old response comes back
  EXPECT_EQ(a, dc.e.retired.load());
  EXPECT_EQ(c, dc.e.pending.load());
  dc.runTo(10 * 512);
  EXPECT_EQ(nullptr, dc.e.pending.load());

  // `a` is still in `retired`: b cannot be given up, c stays fully weighted meanwhile.
  dc.runTo(19 * 512);
  EXPECT_EQ(a, dc.e.retired.load());
  delete dc.e.retired.exchange(nullptr);
  dc.runTo(20 * 512);
  EXPECT_EQ(b, dc.e.retired.load());
  delete dc.e.retired.exchange(nullptr);

  for (size_t t = 64; t < dc.out.size(); ++t) {
    double expected = 1.0;
    if (t >= 1024) expected = 1.0 + 2.0 * weight(t, 2);
    if (t >= 5120) expected = 3.0 + 2.0 * weight(t, 10);
    ASSERT_NEAR(dc.out[t], expected, 2e-3) << "sample " << t;
  }
}

TEST(Handover, AnEmptyEngineSwitchesAtOnceAtThePartitionEnd) {
  Dc dc;
  dc.run(700);
  dc.e.pending.store(vorlano::test::impulse(2.0f));
  dc.runTo(2048);
  for (size_t t = 0; t < 1024; ++t) ASSERT_EQ(0.0f, dc.out[t]) << t;
  for (size_t t = 1100; t < 2048; ++t) ASSERT_NEAR(dc.out[t], 2.0f, 1e-5) << t;
}

TEST(Handover, ResetDuringACrossfadeKeepsTheIncomingResponse) {
  Dc dc;
  umbravel::Resposta* a = vorlano::test::impulse(1.0f);
  dc.e.pending.store(a);
  dc.run(100);
  dc.e.pending.store(vorlano::test::impulse(4.0f));
  dc.runTo(2000);  // crossfading
  dc.e.reset();
  EXPECT_EQ(a, dc.e.retired.load());
  delete dc.e.retired.exchange(nullptr);
  dc.run(600);
  EXPECT_NEAR(dc.out.back(), 4.0f, 1e-5);
}

// A worker publishes responses as fast as it likes and frees what comes back while the audio
// thread plays and now and then resets; every response is freed exactly once (the sanitizers
// check the rest) and the output always lies between the responses' gains.
TEST(Handover, PublishAndFreeAcrossThreads) {
  umbravel::LugarEngine e;
  e.prepare(kFs);
  std::atomic<bool> stop{false};
  std::atomic<int> published{0}, freed{0}, retiredSeen{0};
  auto make = [](float gain) {
    std::vector<float> h(700, 0.0f);
    h[0] = gain;
    h[699] = 0.01f * gain;  // one spectral partition
    return vorlano::test::response(h, h);
  };
  e.pending.store(make(1.0f));
  published = 1;

  std::thread worker([&] {
    vorlano::test::Noise noise{99};
    while (!stop.load()) {
      const float gain = 0.5f + 0.75f * (noise.next() + 1.0f);  // 0.5 to 2
      if (umbravel::Resposta* old = e.pending.exchange(make(gain))) {
        delete old;
        ++freed;
      }
      ++published;
      if (umbravel::Resposta* back = e.retired.exchange(nullptr)) {
        delete back;
        ++freed;
        ++retiredSeen;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(noise.next() > 0 ? 50 : 400));
    }
  });

  const vorlano::test::Stereo in = vorlano::test::constant(64, 1.0f);
  float l[64], r[64];
  int sinceReset = 0;
  float worst = 1.0f;
  for (int block = 0; block < 20000 && worst > 0.45f && worst < 2.2f; ++block) {
    if (block % 4000 == 3999) {
      e.reset();
      sinceReset = 0;
    }
    const float* src[2] = {in.ch[0].data(), in.ch[1].data()};
    float* dst[2] = {l, r};
    e.process(src, dst, 64, 2, vorlano::test::wetOnly());
    if (sinceReset++ == 0) continue;
    for (int i = 0; i < 64; ++i)
      if (!std::isfinite(l[i]) || std::fabs(l[i] - 1.25f) > std::fabs(worst - 1.25f)) worst = l[i];
    // Let the worker run now and then, as a real audio thread waits for its next block.
    if (block % 8 == 0) std::this_thread::yield();
  }
  stop = true;
  worker.join();
  EXPECT_TRUE(worst > 0.45f && worst < 2.2f) << worst;
  const int live = published.load() - freed.load();
  EXPECT_GE(live, 1);
  EXPECT_LE(live, 4);  // pending, retired and two slots
  EXPECT_GT(retiredSeen.load(), 10);
  e.solta();
}

}  // namespace
