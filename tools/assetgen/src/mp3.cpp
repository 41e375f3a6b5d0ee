// MP3 encoding with libmp3lame.
#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "audio.hpp"

namespace assetgen {

// Encodes mono float samples, full scale at plus or minus 1, into a complete MP3 held in memory.
// Each failure throws, and the unique_ptr closes the encoder on those paths as well as on return.
std::vector<unsigned char> encode_mp3(const pcm& sound, int kbps) {
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> gf(lame_init(), &lame_close);
    if (!gf) {
        throw std::runtime_error("lame_init failed");
    }
    lame_set_in_samplerate(gf.get(), sound.rate);
    lame_set_out_samplerate(gf.get(), sample_rate);
    lame_set_num_channels(gf.get(), 1);
    lame_set_mode(gf.get(), MONO);
    lame_set_brate(gf.get(), kbps);
    lame_set_quality(gf.get(), 5);
    lame_set_bWriteVbrTag(gf.get(), 1);  // the LAME tag: delay and padding, for gapless loops
    if (lame_init_params(gf.get()) < 0) {
        throw std::runtime_error("lame_init_params failed");
    }
    const std::size_t n = sound.samples.size();
    // One and a quarter bytes a sample plus 7200 is LAME's worst case for an encode call; the
    // extra 16384 leaves room for the flush. For 44100 samples that is 55125 + 7200 + 16384 =
    // 78709 bytes.
    std::vector<unsigned char> out(n + n / 4 + 7200 + 16384);
    const int written = lame_encode_buffer_ieee_float(gf.get(), sound.samples.data(), sound.samples.data(),
                                                      static_cast<int>(n), out.data(), static_cast<int>(out.size()));
    if (written < 0) {
        throw std::runtime_error("lame_encode_buffer failed");
    }
    // LAME holds back samples until a frame is full, so the flush appends the rest right after the
    // bytes already written, within the space that remains.
    const int flushed = lame_encode_flush(gf.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) {
        throw std::runtime_error("lame_encode_flush failed");
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(flushed));
    // the first frame was left blank for the tag: fill it in now that the length is known
    unsigned char tag[4096];
    // This has to follow the flush, as the tag records totals that are final only then.
    const std::size_t tag_size = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
    if (tag_size > 0 && tag_size <= out.size()) {
        std::copy(tag, tag + tag_size, out.begin());
    }
    return out;
}

}  // namespace assetgen
