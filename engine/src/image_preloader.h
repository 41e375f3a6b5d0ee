#pragma once

// Decodes a list of image files ahead of time on one worker thread, for the texture cache to take.
//
// The worker only reads files and runs the decoder on them into slots of its own; it never touches
// a texture, the scene graph, the host or anything else of the engine. Every slot is handed over
// under one mutex: the worker fills a slot it claimed, the game's thread takes a filled one (or
// waits for the one the worker is on, never longer than that one decode, or claims one the worker
// has not reached and decodes it itself). So the same images come out whatever the timing, and the
// warnings the cache gives for them stay on the game's thread, in the game's order.
//
// A web page has no threads without cross-origin isolation: there the preloader starts no worker
// and leaves every image to the caller, which decodes it when it is first asked for.

#include <engine/asset_file.h>
#include <engine/texture.h>
#include <engine/texture_cache.h>

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class image_preloader {
public:
    // A file decoded already, handed from one preloader to the next.
    struct decoded_file {
        std::filesystem::path file;
        asset_status status;
        image pixels;
    };

    // Starts decoding `files` in their order, holding at most `room` decoded bytes not yet taken
    // (the worker stops at the first image that would go beyond, and lets go of it). `kept` are
    // held from the start, before the files, as if decoded first.
    image_preloader(std::vector<std::filesystem::path> files, image_decoder decoder, std::size_t room,
                    std::vector<decoded_file> kept = {});

    // Asks the worker to stop after the image it is on, and joins it.
    ~image_preloader();

    image_preloader(const image_preloader&) = delete;
    image_preloader& operator=(const image_preloader&) = delete;

    // The outcome of decoding the file named `name`, if the worker has decoded it or is on it;
    // nothing when it is no file of the list, was taken before, or the worker has not reached it
    // (the worker then leaves it to the caller).
    std::optional<std::pair<asset_status, image>> take(const std::string& name);

    // Decoded bytes held, not yet taken.
    std::size_t held_bytes() const;

    // Sets the bytes the slots may hold from now on; when they hold more, lets go of the decoded
    // slots latest in the list until they fit (those files are then the caller's to decode).
    void set_room(std::size_t room);

    // True once the worker has gone through its list (or stopped at the byte limit).
    bool finished() const;

    // Blocks until finished().
    void wait_finished() const;

    // Stops the worker and hands over every decoded slot not taken; the preloader holds nothing then.
    std::vector<decoded_file> hand_over();

private:
    enum class state { queued, decoding, done, gone };
    struct slot {
        std::filesystem::path file;
        state now = state::queued;
        asset_status status;
        image pixels;
    };

#if !defined(__EMSCRIPTEN__)
    void run(const std::stop_token& stop);
#endif

    image_decoder decoder_;
    std::size_t room_;
    mutable std::mutex mutex_;
    mutable std::condition_variable filled_;  // a slot was filled or the worker finished
    std::vector<slot> slots_;
    std::unordered_map<std::string, std::size_t> by_name_;
    std::size_t held_ = 0;
    bool finished_ = false;
#if !defined(__EMSCRIPTEN__)
    std::jthread worker_;  // last: starts when everything it uses exists, stops first
#endif
};

}  // namespace engine
