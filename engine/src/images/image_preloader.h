#pragma once

// Decodes image files ahead of time on a few worker threads, for the texture cache to take.
//
// The workers only read files and run the decoder on them into slots of their own; they never
// touch a texture, the scene graph, the host or anything else of the engine. Every slot is handed
// over under one mutex: a worker fills a slot it claimed, the game's thread takes a filled one (or
// waits for one a worker is on, never longer than that one decode, or claims one no worker has
// reached and decodes it itself). So the same images come out whatever the timing, and the
// warnings the cache gives for them stay on the game's thread, in the game's order.
//
// The decoded bytes the slots hold, and those of the decodes under way (reserved from the PNG
// header's stored size before a worker decodes), stay within a room the cache sets: a worker
// whose next file does not fit waits for room instead of decoding it.
//
// A web page has no threads without cross-origin isolation: there the preloader starts no worker,
// and the page decodes the queue's head itself between frames (decode_one), as far as its idle
// time goes; what it has not reached is the caller's to decode when first asked for.

#include <engine/images/asset_file.h>
#include <engine/render/texture.h>
#include <engine/texture_cache.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif
#include <unordered_map>
#include <vector>

namespace engine {

// The bytes an RGBA decode of the PNG `file` takes, from its header's stored size; 0 when the
// file is no PNG with a readable header (its decoder then says why).
std::size_t stored_png_bytes(const std::filesystem::path& file);

class image_preloader {
public:
    // A file decoded ahead, as handed to the cache.
    struct decoded_file {
        std::string name;
        asset_status status;
        image pixels;
        std::uint64_t tag = 0;    // the tag of the latest call that asked for it
        std::uint64_t order = 0;  // lower is asked for more urgently
    };

    // Reads files of `dir` with `decoder` on `workers` threads (none under Emscripten), each into a
    // copy of `blank` (an empty image of the cache's pixel memory).
    image_preloader(asset_place place, image_decoder decoder, int workers, image blank);

    // Stops the workers after the images they are on, and joins them.
    ~image_preloader();

    image_preloader(const image_preloader&) = delete;
    image_preloader& operator=(const image_preloader&) = delete;

    // Puts `names` (bare names: new, still queued, or taken or let go of before) ahead of
    // everything queued, in their order, tagged `tag`; names decoded or under way keep their place
    // and take the tag (one under way that was given up on is kept after all). The caller leaves
    // out what it holds itself.
    void add(const std::vector<std::string>& names, std::uint64_t tag);

    // The outcome of decoding `name`, if a worker has decoded it or is on it (waits for that one);
    // nothing when it is unknown, was taken or let go before, or no worker has reached it (it is
    // then the caller's to decode, and no worker will).
    std::optional<decoded_file> take(const std::string& name);

    // Hands over every slot decoded well and not taken, most urgent first; failures stay for take().
    // What take() and collect() hand over leaves the room with them: the cache holds it now.
    std::vector<decoded_file> collect();

    // Sets the bytes the slots and the decodes under way may take from now on.
    void set_room(std::size_t room);

    // Sets the room and lets go of decoded slots, least urgent first, until they fit; waits for the
    // decodes under way when even that does not do (each then lets go of what does not fit).
    void shrink_to(std::size_t room);

    // Lets go of what was queued or decoded for calls tagged below `tag` (decodes under way let go
    // of theirs when done).
    void drop_tagged_below(std::uint64_t tag);

    // Bytes held by decoded slots not taken plus those reserved by decodes under way.
    std::size_t bytes_in_use() const;

    // The bytes the next queued file needs when a worker waits for room for it, else 0.
    std::size_t room_wanted() const;

    // Blocks until no worker decodes or has a file it could decode now.
    void wait_idle() const;

    // Decodes the queue's head on the calling thread, as a worker would: how a host without threads
    // decodes ahead, between frames. False when nothing is queued or the head waits for room.
    bool decode_one();

private:
    enum class state { queued, decoding, done, gone };
    struct slot {
        std::string name;
        state now = state::queued;
        asset_status status;
        image pixels;
        std::uint64_t tag = 0;
        std::uint64_t order = 0;
        std::size_t reserved = 0;  // bytes held for it while it is decoded
        bool drop = false;         // let go of when its decode is done
    };

    // A worker decodes or has a file it could decode now; the mutex is held.
    bool busy_locked() const;
    // A worker found no room for the queue's head, and there is none yet.
    bool waiting_for_room() const;
    void let_go_locked(slot& s);
    // decode_one with the mutex held by `lock`, which is let go of while the file is decoded.
    bool decode_head(std::unique_lock<std::mutex>& lock);
#if !defined(__EMSCRIPTEN__)
    void run();
#endif

    asset_place place_;
    image_decoder decoder_;
    const image blank_;
    int workers_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;  // a slot, the queue or the room changed
    std::vector<slot> slots_;
    std::unordered_map<std::string, std::size_t> by_name_;
    std::deque<std::size_t> queue_;  // queued slots, most urgent first
    std::uint64_t next_order_ = 0;   // orders count down: a later call is more urgent
    std::size_t room_ = 0;
    std::size_t held_ = 0;      // bytes of done slots
    std::size_t reserved_ = 0;  // bytes reserved by decodes under way
    std::size_t wanted_ = 0;    // what a waiting worker needs for the queue's head
    int decoding_ = 0;
    bool stopping_ = false;
#if !defined(__EMSCRIPTEN__)
    std::vector<std::thread> threads_;  // last: start when everything they use exists
#endif
};

}  // namespace engine
