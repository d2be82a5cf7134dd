// The trombone's embedded recordings, synthesised: four looped trombone notes at the pitches and
// loop points of kZonas and twelve creature one-shots of the lengths of kBichos, laid out as the
// "__amostras" section the engine reads.
//
// Build-time code (the generator program and its test); deterministic: every run on every
// IEEE-754 machine gives the same samples. One thread.
#pragma once

#include <cstdint>
#include <vector>

namespace slidora::sintese {

// One trombone note for zone `zone` (0..3), kZonas[zone].length samples, full scale 1. The loop
// holds a whole number of cycles (loopCycles), and the four samples after loopEnd repeat the four
// at loopStart, so the loop plays without a seam.
std::vector<double> notaTrombone(int zone);

// The number of fundamental cycles in zone `zone`'s loop: the whole number nearest to the loop
// length times the root frequency. The held part of the note sounds at this many cycles per
// loop; the loops of kZonas are whole periods of their roots, so that is the root pitch to
// within a cent.
int loopCycles(int zone) noexcept;

// Eye `eye` (0..11): kBichos[eye].length samples, full scale 1, silent at both ends.
std::vector<double> bicho(int eye);

// The level each recording is normalised to (its largest magnitude, full scale 1).
inline constexpr double kPicoNotas[4] = {0.36, 0.72, 0.74, 0.74};
inline constexpr double kPicoBichos = 0.80;

// The whole section: kSectionSamples 16-bit samples.
std::vector<int16_t> secao();

}  // namespace slidora::sintese
