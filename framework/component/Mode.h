// Whether a plug-in is an effect (an audio input it processes) or an instrument (MIDI it plays):
// the component core and the VST 3 layer both branch on it.
#pragma once

namespace vorlano {

enum class Mode { Effect, Instrument };

}  // namespace vorlano
