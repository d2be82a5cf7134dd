// The framing of the state stream hosts keep in their projects: a 4-byte little-endian length,
// then the component's state dictionary as a property list of that many bytes.
//
// A valid state may be larger than a megabyte (the reverb keeps a user recording in it), so the
// limit is 4 MiB, and a state that would exceed it is refused when saving rather than written in a
// form that could never be read back.
//
// Plain functions; any thread.
#pragma once

#include <cstdint>

namespace vorlano::vst3 {

constexpr uint32_t kMaxStateBytes = 4u * 1024u * 1024u;

constexpr bool stateLengthAcceptable(uint64_t length) noexcept {
  return length >= 1 && length <= kMaxStateBytes;
}

constexpr void encodeStateLength(uint32_t length, uint8_t out[4]) noexcept {
  for (int i = 0; i < 4; ++i) out[i] = uint8_t(length >> (8 * i));
}

constexpr uint32_t decodeStateLength(const uint8_t in[4]) noexcept {
  return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

}  // namespace vorlano::vst3
