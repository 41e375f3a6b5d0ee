#include "image_preloader.h"

#include <engine/images/png_decoder.h>

#include <algorithm>
#include <utility>

namespace engine {

std::size_t stored_png_bytes(const std::filesystem::path& file) {
    // Not through a stream: the first one a process opens costs a fifth of a millisecond, and a
    // blocking open would wait forever on a pipe left under an image's name.
    return png_file_rgba_bytes(file);
}

image_preloader::image_preloader(asset_place place, image_decoder decoder, int workers, image blank)
    : place_(std::move(place)), decoder_(std::move(decoder)), blank_(std::move(blank)) {
#if defined(__EMSCRIPTEN__)
    static_cast<void>(workers);
#else
    workers_ = std::max(workers, 0);
    for (int i = 0; i < workers_; ++i) {
        threads_.emplace_back([this] { run(); });
    }
#endif
}

image_preloader::~image_preloader() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
#if !defined(__EMSCRIPTEN__)
    for (std::thread& t : threads_) {
        t.join();
    }
#endif
}

#if !defined(__EMSCRIPTEN__)
void image_preloader::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || (!queue_.empty() && !waiting_for_room()); });
        if (stopping_) {
            return;
        }
        decode_head(lock);
    }
}
#endif

bool image_preloader::decode_head(std::unique_lock<std::mutex>& lock) {
    if (queue_.empty()) {
        return false;
    }
    const std::size_t i = queue_.front();
    const std::filesystem::path file = place_.file(slots_[i].name);
    // The header is read under the lock, so that images are given room in the queue's order.
    const std::size_t need = stored_png_bytes(file);
    if (need > 0 && held_ + reserved_ + need > room_) {
        wanted_ = need;  // no room for it now: the workers wait until the room changes
        changed_.notify_all();
        return false;
    }
    queue_.pop_front();
    wanted_ = 0;
    slots_[i].now = state::decoding;
    ++decoding_;
    slots_[i].reserved = need;
    reserved_ += need;
    lock.unlock();
    image decoded = blank_;
    asset_status status = decoder_ ? decoder_(file, decoded) : asset_status{asset_fault::missing, {}};
    lock.lock();
    slot& s = slots_[i];
    reserved_ -= s.reserved;
    s.reserved = 0;
    --decoding_;
    const std::size_t size = decoded.byte_count();
    image unwanted;
    if (s.drop || held_ + reserved_ + size > room_) {
        s.drop = false;
        s.now = state::gone;  // given up on meanwhile, or no room left for it
        unwanted = std::move(decoded);
    } else {
        s.status = std::move(status);
        s.pixels = std::move(decoded);
        s.now = state::done;
        held_ += size;
    }
    changed_.notify_all();
    if (!unwanted.rgba.empty()) {
        lock.unlock();
        unwanted = image{};  // freed outside the lock
        lock.lock();
    }
    return true;
}

bool image_preloader::decode_one() {
    std::unique_lock<std::mutex> lock(mutex_);
    return decode_head(lock);
}

void image_preloader::add(const std::vector<std::string>& names, std::uint64_t tag) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Orders count down from call to call, up within one: the latest call's first name is the
        // most urgent.
        constexpr std::uint64_t per_call = std::uint64_t{1} << 24U;
        const std::uint64_t base = (std::uint64_t{1} << 62U) - (++next_order_ * per_call);
        std::vector<std::size_t> front;
        std::vector<bool> moved(slots_.size() + names.size(), false);
        for (std::size_t pos = 0; pos < names.size() && pos < per_call; ++pos) {
            const std::string& name = names[pos];
            std::size_t i = 0;
            if (const auto it = by_name_.find(name); it != by_name_.end()) {
                i = it->second;
                if (moved[i]) {
                    continue;
                }
                if (slots_[i].now == state::gone) {
                    slots_[i].now = state::queued;  // taken or let go of before: the caller wants it again
                }
                slots_[i].drop = false;  // wanted again while under way: kept when done
            } else {
                i = slots_.size();
                by_name_.emplace(name, i);
                slots_.emplace_back().name = name;
            }
            slot& s = slots_[i];
            s.tag = tag;
            s.order = base + pos;
            moved[i] = true;
            if (s.now == state::queued) {
                front.push_back(i);
            }
        }
        for (const std::size_t i : queue_) {
            if (!moved[i]) {
                front.push_back(i);
            }
        }
        queue_.assign(front.begin(), front.end());
        wanted_ = 0;
    }
    changed_.notify_all();
}

std::optional<image_preloader::decoded_file> image_preloader::take(const std::string& name) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto it = by_name_.find(name);
    if (it == by_name_.end()) {
        return std::nullopt;
    }
    const std::size_t i = it->second;
    changed_.wait(lock, [this, i] { return slots_[i].now != state::decoding; });
    slot& s = slots_[i];
    if (s.now == state::queued) {
        const bool first = !queue_.empty() && queue_.front() == i;
        queue_.erase(std::find(queue_.begin(), queue_.end(), i));
        s.now = state::gone;
        if (first) {
            wanted_ = 0;
            lock.unlock();
            changed_.notify_all();
        }
        return std::nullopt;
    }
    if (s.now != state::done) {
        return std::nullopt;
    }
    s.now = state::gone;
    held_ -= s.pixels.byte_count();
    room_ -= std::min(room_, s.pixels.byte_count());  // the cache holds them now
    decoded_file out{s.name, std::move(s.status), std::move(s.pixels), s.tag, s.order};
    s.pixels = image{};
    // Only a worker waiting for room can go on now (waking the idle ones for nothing made each
    // take of a screen's build wait for them to let go of the mutex again, 0.1 ms a time).
    const bool room_waited_for = wanted_ > 0;
    lock.unlock();
    if (room_waited_for) {
        changed_.notify_all();
    }
    return out;
}

std::vector<image_preloader::decoded_file> image_preloader::collect() {
    std::vector<decoded_file> out;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (held_ == 0) {
        return out;
    }
    for (slot& s : slots_) {
        if (s.now == state::done && s.status) {
            held_ -= s.pixels.byte_count();
            room_ -= std::min(room_, s.pixels.byte_count());  // the cache holds them now
            out.push_back({s.name, std::move(s.status), std::move(s.pixels), s.tag, s.order});
            s.pixels = image{};
            s.now = state::gone;
        }
    }
    std::sort(out.begin(), out.end(), [](const decoded_file& a, const decoded_file& b) { return a.order < b.order; });
    return out;
}

void image_preloader::let_go_locked(slot& s) {
    held_ -= s.pixels.byte_count();
    s.pixels = image{};
    s.status = {};
    s.now = state::gone;
}

void image_preloader::set_room(std::size_t room) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (room == room_) {
            return;
        }
        room_ = room;
    }
    changed_.notify_all();
}

void image_preloader::shrink_to(std::size_t room) {
    std::unique_lock<std::mutex> lock(mutex_);
    room_ = room;
    wanted_ = 0;
    if (held_ + reserved_ > room_) {
        std::vector<slot*> done;
        for (slot& s : slots_) {
            if (s.now == state::done) {
                done.push_back(&s);
            }
        }
        std::sort(done.begin(), done.end(), [](const slot* a, const slot* b) { return a->order > b->order; });
        for (slot* s : done) {
            if (held_ + reserved_ <= room_) {
                break;
            }
            let_go_locked(*s);
        }
    }
    changed_.notify_all();
    changed_.wait(lock, [this] { return held_ + reserved_ <= room_ || decoding_ == 0; });
}

void image_preloader::drop_tagged_below(std::uint64_t tag) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        bool any = false;
        for (slot& s : slots_) {
            if (s.tag >= tag || s.now == state::gone) {
                continue;
            }
            any = true;
            if (s.now == state::decoding) {
                s.drop = true;
            } else if (s.now == state::done) {
                let_go_locked(s);
            } else {
                s.now = state::gone;
            }
        }
        if (!any) {
            return;
        }
        std::erase_if(queue_, [this](std::size_t i) { return slots_[i].now != state::queued; });
        wanted_ = 0;
    }
    changed_.notify_all();
}

std::size_t image_preloader::bytes_in_use() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return held_ + reserved_;
}

std::size_t image_preloader::room_wanted() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return waiting_for_room() ? wanted_ : 0;
}

bool image_preloader::waiting_for_room() const { return wanted_ > 0 && held_ + reserved_ + wanted_ > room_; }

bool image_preloader::busy_locked() const {
    return decoding_ > 0 || (workers_ > 0 && !queue_.empty() && !waiting_for_room());
}

void image_preloader::wait_idle() const {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_locked(); });
}

}  // namespace engine
