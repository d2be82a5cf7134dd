// The maker's symbol as embedded PNG bytes (192 × 192, RGBA), generated at build time by
// resources/logo. Every bundle links its own copy (target vorlano_logo). Read-only; any thread.
#pragma once

#include <cstddef>

namespace vorlano {

extern const unsigned char kSimboloPNG[];
extern const size_t kSimboloPNGSize;

}  // namespace vorlano
