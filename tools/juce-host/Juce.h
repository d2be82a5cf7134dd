// The JUCE modules this host uses (the module settings are compile definitions, see CMakeLists.txt).
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>
