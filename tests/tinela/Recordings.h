// The kalimba's recordings as the build wrote them (the bytes the bundle embeds), for the tests
// that play or examine them without loading the bundle.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace vorlano::test {

inline const std::vector<int16_t>& recordings() {
  static const std::vector<int16_t> pcm = [] {
    std::ifstream in(TINELA_AMOSTRAS_BIN, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.size() % 2, 0u);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = int16_t(uint16_t(uint8_t(bytes[2 * i])) | uint16_t(uint8_t(bytes[2 * i + 1])) << 8);
    }
    return samples;
  }();
  return pcm;
}

}  // namespace vorlano::test
