#pragma once

// The thread guard: one native call at a time reaches the game. Each call first claims the library
// for its thread (an atomic compare-exchange of the owner's thread id) and gives it back when it
// returns. A call from another thread meanwhile, or from the owner's own thread while it is inside
// a callback to Java, finds the library claimed and is refused; nothing waits.

#include "java_bridge.h"

#include <atomic>
#include <string>
#include <thread>

namespace salon::jni {

// Claims the library for the calling thread for the length of one native call, or says why not.
class native_call {
public:
    // `owner` holds the id of the thread inside a native call (none: no thread); `refuse` is told
    // why a call that finds the library claimed is ignored.
    native_call(std::atomic<std::thread::id>& owner, const std::string& call, void (*refuse)(const std::string&))
        : owner_(owner) {
        std::thread::id none;
        const std::thread::id me = std::this_thread::get_id();
        if (owner_.compare_exchange_strong(none, me, std::memory_order_acquire)) {
            entered_ = true;
            return;
        }
        if (none == me) {
            refuse(call + " from inside " +
                   (running_callback() != nullptr ? std::string("SalonNative.") + running_callback() + ", a callback"
                                                  : std::string("a call")) +
                   " of the library; ignored: a native must not be called while the game is running one");
        } else {
            refuse(call + " from a thread other than the one inside a native call now; ignored");
        }
    }
    ~native_call() {
        if (entered_) {
            owner_.store(std::thread::id(), std::memory_order_release);
        }
    }
    native_call(const native_call&) = delete;
    native_call& operator=(const native_call&) = delete;

    // True when this call holds the library.
    explicit operator bool() const { return entered_; }

private:
    std::atomic<std::thread::id>& owner_;
    bool entered_ = false;
};

}  // namespace salon::jni
