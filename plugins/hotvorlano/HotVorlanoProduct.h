// HotVorlano's product name, from which its bundle identifier and editor class name derive.
#pragma once

#include "framework/component/ProductNames.h"

namespace hotvorlano {

inline constexpr vorlano::ProductNames kProduct{"HotVorlano"};

}  // namespace hotvorlano
