// Tidying of the user's recording before it becomes a room: DC removal, onset detection, a length
// cap of 8 s after the onset, a tail cut at the noise floor, a fade-out and peak normalisation.
//
// A plain function on a recording the caller owns; runs on the importing thread (never on the
// audio path).
#pragma once

#include "plugins/umbravel/Resposta.h"

namespace umbravel {

// Tidies `recording` in place and returns true when it is usable; false (the recording is then
// in an unspecified state) when it is too short, silent or malformed. With `decorrelate` the right
// channel is then decorrelated from the left.
bool arruma(Amostra& recording, bool decorrelate);

}  // namespace umbravel
