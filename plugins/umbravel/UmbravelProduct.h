// Umbravel's product name, from which its bundle identifier and editor class name derive.
#pragma once

#include "framework/component/ProductNames.h"

namespace umbravel {

inline constexpr vorlano::ProductNames kProduct{"Umbravel"};

}  // namespace umbravel
