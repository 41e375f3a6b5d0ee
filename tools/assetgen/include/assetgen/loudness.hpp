// Loudness of mono sound as a listener hears it: the integrated loudness of ITU-R BS.1770 with
// the gating of EBU R128 (K-weighting, 400 ms blocks every 100 ms, an absolute gate at -70 LUFS
// and a relative gate 10 LU under the ungated level). The generator levels every sound of the
// pack with it and the asset-pack test measures the decoded files with it.
#pragma once

#include <span>

namespace assetgen {

// Integrated loudness in LUFS of `samples` (-1 .. 1) at `rate` samples a second. A sound
// shorter than one block is measured as one block of its own length; silence gives -70.
double integrated_loudness(std::span<const float> samples, int rate);

}  // namespace assetgen
