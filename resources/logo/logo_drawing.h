// The maker's symbol: a cream V on a dark disc inside a pink-to-yellow ring, drawn at any size
// into a square RGBA bitmap with a transparent background. Deterministic: the same size gives the
// same pixels. Used by the logo tool that writes the PNG every bundle embeds.
#pragma once

#include <memory>

#include "platform/ui/image.h"

namespace vorlano::logo {

constexpr int kLogoSide = 192;

// The symbol as an image of side × side pixels (null for a side below 16).
std::shared_ptr<ui::Image> drawSymbol(int side = kLogoSide);

}  // namespace vorlano::logo
