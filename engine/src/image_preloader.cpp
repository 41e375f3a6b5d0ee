/*
 * Decodes a list of image files on a worker thread, in order, until the byte room is full, and
 * hands each result out once by filename. A slot goes from queued through decoding to done, and
 * ends as gone once it is taken, dropped or left to the caller. The mutex guards slot states,
 * held_ and finished_, and filled_ wakes those waiting on a decode or on the end of the pass.
 * Under Emscripten there is no worker, so only images passed in as kept can be taken.
 */
#include "image_preloader.h"

namespace engine {

image_preloader::image_preloader(std::vector<std::filesystem::path> files, image_decoder decoder, std::size_t room,
                                 std::vector<decoded_file> kept)
    : decoder_(std::move(decoder)), room_(room) {
    slots_.reserve(kept.size() + files.size());
    for (decoded_file& k : kept) {
        // emplace keeps the first entry for a name, so a kept image wins over a listed file of the
        // same filename.
        by_name_.emplace(k.file.filename().string(), slots_.size());
        held_ += k.pixels.byte_count();
        slots_.push_back({std::move(k.file), state::done, std::move(k.status), std::move(k.pixels)});
    }
    for (auto& f : files) {
        by_name_.emplace(f.filename().string(), slots_.size());
        slots_.emplace_back().file = std::move(f);
    }
#if defined(__EMSCRIPTEN__)
    static_cast<void>(room_);
    for (slot& s : slots_) {
        if (s.now == state::queued) {
            s.now = state::gone;
        }
    }
    finished_ = true;
#else
    // Started last, once slots_ is complete: it never grows afterwards, so references to slots
    // stay valid while the lock is released.
    worker_ = std::jthread([this](const std::stop_token& stop) { run(stop); });
#endif
}

image_preloader::~image_preloader() {
#if !defined(__EMSCRIPTEN__)
    // The stop is checked between files, so the join waits for a decode already under way.
    worker_.request_stop();
    if (worker_.joinable()) {
        worker_.join();
    }
#endif
}

#if !defined(__EMSCRIPTEN__)

void image_preloader::run(const std::stop_token& stop) {
    for (std::size_t i = 0; i < slots_.size() && !stop.stop_requested(); ++i) {
        std::filesystem::path file;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (slots_[i].now != state::queued) {
                continue;  // taken by the game's thread meanwhile
            }
            if (held_ >= room_) {
                break;  // no room left: nothing more is decoded to be thrown away
            }
            // Marked under the lock so that take waits for this slot, while the decoder runs with
            // the lock released.
            slots_[i].now = state::decoding;
            file = slots_[i].file;
        }
        image decoded;
        const asset_status status = decoder_ ? decoder_(file, decoded) : asset_status{asset_fault::missing, {}};
        const std::size_t size = decoded.byte_count();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            slot& s = slots_[i];
            // The size is known only after decoding: with 90 bytes held and room for 100, a
            // 20-byte image is dropped and the pass ends.
            if (held_ + size > room_) {
                s.now = state::gone;  // does not fit: the rest is left to the game's thread
                filled_.notify_all();
                break;
            }
            // A failed decode is also stored as done, so take can pass its status on.
            s.status = status;
            s.pixels = std::move(decoded);
            s.now = state::done;
            held_ += size;
        }
        filled_.notify_all();
    }
    // Whatever was not reached is the caller's to decode; nobody may wait for it.
    const std::lock_guard<std::mutex> lock(mutex_);
    for (slot& s : slots_) {
        if (s.now == state::queued) {
            s.now = state::gone;
        }
    }
    finished_ = true;
    filled_.notify_all();
}
#endif

std::optional<std::pair<asset_status, image>> image_preloader::take(const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto it = by_name_.find(name);
    if (it == by_name_.end()) {
        return std::nullopt;
    }
    slot& s = slots_[it->second];
    if (s.now == state::queued || s.now == state::gone) {
        // Claiming a queued slot makes the worker skip it, so the caller can decode the file
        // without it being done twice.
        s.now = state::gone;
        return std::nullopt;
    }
    filled_.wait(lock, [&s] { return s.now != state::decoding; });
    // The awaited image did not fit, so the caller has to decode it.
    if (s.now != state::done) {
        return std::nullopt;
    }
    s.now = state::gone;
    held_ -= s.pixels.byte_count();
    std::pair<asset_status, image> out{std::move(s.status), std::move(s.pixels)};
    s.pixels = image{};
    return out;
}

std::vector<image_preloader::decoded_file> image_preloader::hand_over() {
#if !defined(__EMSCRIPTEN__)
    // Joining first leaves no slot in decoding, so each image that was finished and not taken is
    // handed over.
    worker_.request_stop();
    if (worker_.joinable()) {
        worker_.join();
    }
#endif
    std::vector<decoded_file> out;
    const std::lock_guard<std::mutex> lock(mutex_);
    for (slot& s : slots_) {
        if (s.now == state::done) {
            out.push_back({std::move(s.file), std::move(s.status), std::move(s.pixels)});
            s.now = state::gone;
        }
    }
    held_ = 0;
    return out;
}

void image_preloader::set_room(std::size_t room) {
    const std::lock_guard<std::mutex> lock(mutex_);
    room_ = room;
    // Drops finished images from the back of the list until the rest fit: three of 10 bytes with
    // room 15 leave the first. One still decoding is checked against the new room when it is done.
    for (auto it = slots_.rbegin(); it != slots_.rend() && held_ > room_; ++it) {
        if (it->now == state::done) {
            held_ -= it->pixels.byte_count();
            it->pixels = image{};
            it->status = {};
            it->now = state::gone;
        }
    }
}

std::size_t image_preloader::held_bytes() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

void image_preloader::wait_finished() const {
    std::unique_lock<std::mutex> lock(mutex_);
    // finished_ is also set when the pass stops early, so this does not mean that each file was
    // decoded.
    filled_.wait(lock, [this] { return finished_; });
}

bool image_preloader::finished() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

}  // namespace engine
