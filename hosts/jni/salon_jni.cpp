// The JNI entry points: the game behind a Java host class, salon.host.SalonNative (see
// salon_native.h for both directions of the interface). A device process holds one game, and so does
// this library: everything it keeps lives in the one `process_state` below.
//
// Every call a host makes is checked before it reaches the game. A call that cannot be served
// (before JNI_OnLoad, before the surface exists, after the game ended, from the wrong thread, from
// inside one of the library's own callbacks, with a bad size or bad touch arrays) is refused with
// one line on standard error and, once the host class is bound, the same line through
// SalonNative.warning; nothing else happens. A refusal that repeats is said once, then counted.
//
// One native call at a time reaches the game: each call first claims the library for its thread
// (an atomic compare-exchange of the owner's thread id) and gives it back when it returns. A call
// from another thread meanwhile, or from the owner's own thread while it is inside a callback to
// Java, finds the library claimed and is refused; nothing waits.

#include "gl_surface.h"
#include "java_text.h"
#include "refusals.h"
#include "salon_native.h"

#include "app/native_library.h"

#include <engine/audio.h>
#include <engine/host.h>
#include <engine/repeats.h>

#include <jni.h>

#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

static_assert(salon::jni_version_1_4 == JNI_VERSION_1_4);
static_assert(std::is_same_v<jchar, std::uint16_t>, "Java strings are handed over as UTF-16 units");

constexpr const char* host_class = "salon/host/SalonNative";

void to_stderr(std::string_view text) {
    std::fprintf(stderr, "salon_jni: %.*s\n", static_cast<int>(text.size()), text.data());
}

// The callback to Java this thread is inside now (its method name), or null.
thread_local const char* running_callback = nullptr;

// Marks this thread as inside callback `name` for the callback's length.
class in_callback {
public:
    explicit in_callback(const char* name) : previous_(std::exchange(running_callback, name)) {}
    ~in_callback() { running_callback = previous_; }
    in_callback(const in_callback&) = delete;
    in_callback& operator=(const in_callback&) = delete;

private:
    const char* previous_;
};

// One static method of the host class that the library calls.
struct callback {
    const char* name;
    const char* signature;
    const char* declaration;  // for messages
    jmethodID id = nullptr;
};

// The host class and its callbacks, reached through the VM handle from whichever thread the game
// runs on (in practice the thread of the native call that is running).
class java_bridge {
public:
    callback asset_dir{"assetDir", "()Ljava/lang/String;", "static String assetDir()"};
    callback open_url{"openUrl", "(Ljava/lang/String;)V", "static void openUrl(String)"};
    callback log{"log", "(Ljava/lang/String;)V", "static void log(String)"};
    callback warning{"warning", "(Ljava/lang/String;)V", "static void warning(String)"};
    callback audio{"audio", "(Ljava/lang/String;)V", "static void audio(String)"};
    callback terminate{"terminateProcess", "()V", "static void terminateProcess()"};

    // Finds the class through the loader of the library and caches it (a global reference) and
    // the method IDs. False, with `why` set, when the class or one of the methods is missing.
    bool bind(JavaVM* vm, JNIEnv* env, std::string& why) {
        jclass local = env->FindClass(host_class);
        if (local == nullptr) {
            env->ExceptionClear();
            why = "no class salon.host.SalonNative where the library was loaded";
            return false;
        }
        for (callback* c : std::array{&asset_dir, &open_url, &log, &warning, &audio, &terminate}) {
            c->id = env->GetStaticMethodID(local, c->name, c->signature);
            if (c->id == nullptr) {
                env->ExceptionClear();
                env->DeleteLocalRef(local);
                why = std::string("salon.host.SalonNative has no ") + c->declaration;
                return false;
            }
        }
        cls_ = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        vm_ = vm;
        if (cls_ == nullptr) {
            env->ExceptionClear();
            why = "no global reference to salon.host.SalonNative";
            return false;
        }
        return true;
    }

    bool bound() const { return cls_ != nullptr; }

    void call(const callback& c) const {
        JNIEnv* env = current_env();
        if (env == nullptr) {
            return;
        }
        {
            const in_callback inside(c.name);
            env->CallStaticVoidMethod(cls_, c.id);
        }
        settle(env, c);
    }

    void call(const callback& c, std::string_view text) const {
        JNIEnv* env = current_env();
        if (env == nullptr) {
            return;
        }
        jstring s = new_string(env, text);
        if (s == nullptr) {
            env->ExceptionClear();
            to_stderr(std::string("no Java string for ") + c.name + ": " + salon::jni::cut_text(text, 200));
            return;
        }
        {
            const in_callback inside(c.name);
            env->CallStaticVoidMethod(cls_, c.id, s);
        }
        settle(env, c);
        env->DeleteLocalRef(s);
    }

    std::optional<std::string> call_string(const callback& c) const {
        JNIEnv* env = current_env();
        if (env == nullptr) {
            return std::nullopt;
        }
        jstring s = nullptr;
        {
            const in_callback inside(c.name);
            s = static_cast<jstring>(env->CallStaticObjectMethod(cls_, c.id));
        }
        if (settle(env, c) || s == nullptr) {
            return std::nullopt;
        }
        const jsize length = env->GetStringLength(s);
        std::vector<jchar> units(static_cast<std::size_t>(length));
        env->GetStringRegion(s, 0, length, units.data());
        env->DeleteLocalRef(s);
        return salon::jni::utf8_from_utf16(units.data(), units.size());
    }

private:
    JNIEnv* current_env() const {
        if (!bound()) {
            return nullptr;
        }
        JNIEnv* env = nullptr;
        const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
        if (got == JNI_OK) {
            return env;
        }
        // Not a thread the JVM knows: the game's thread joins it and stays joined.
        if (got == JNI_EDETACHED && vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
            return env;
        }
        to_stderr("this thread cannot reach the JVM; a callback to Java was dropped");
        return nullptr;
    }

    static jstring new_string(JNIEnv* env, std::string_view text) {
        static constexpr jchar none = 0;
        const std::vector<std::uint16_t> units = salon::jni::utf16_from_utf8(text);
        return env->NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
    }

    // A callback that threw must not leave its exception pending, since the game goes on and calls
    // into Java again: the exception is printed, cleared and reported. True when there was one.
    bool settle(JNIEnv* env, const callback& c) const {
        if (!env->ExceptionCheck()) {
            return false;
        }
        env->ExceptionDescribe();
        env->ExceptionClear();
        const std::string text = std::string("SalonNative.") + c.name + " threw; the exception was cleared";
        to_stderr(text);
        if (&c != &warning) {
            call(warning, text);
        }
        return true;
    }

    JavaVM* vm_ = nullptr;
    jclass cls_ = nullptr;
};

// The engine's host services, answered by the Java host class.
class java_host final : public engine::host {
public:
    explicit java_host(const java_bridge& java) : java_(java) {}

    void open_url(std::string_view text) override { java_.call(java_.open_url, text); }
    void log(std::string_view text) override { java_.call(java_.log, text); }
    void terminate() override { java_.call(java_.terminate); }
    // A warning that repeats (a flood of bad touches, a broken burst played again and again) is said
    // once, then counted.
    void warning(std::string_view text) override {
        const std::optional<std::string> line = repeats_.note(text);
        if (!line) {
            return;
        }
        if (java_.bound()) {
            java_.call(java_.warning, *line);
        } else {
            to_stderr(*line);
        }
    }

private:
    const java_bridge& java_;
    engine::repeat_counter repeats_;
};

// The library has no sound device of its own: each call is handed to the Java host as one line,
// "<what>" or "<what> <argument>", e.g. "music loop All Fall Down.mp3", "effect once wow.mp3",
// "effects_pause", "music_volume 1".
class java_audio final : public engine::audio {
public:
    explicit java_audio(const java_bridge& java) : java_(java) {}

    void play_background_music(std::string_view file, bool loop) override { play("music", file, loop); }
    void pause_background_music() override { say("music_pause"); }
    void resume_background_music() override { say("music_resume"); }
    void stop_background_music() override { say("music_stop"); }
    void set_background_music_volume(float volume) override { say("music_volume " + number(volume)); }
    void set_effects_volume(float volume) override { say("effects_volume " + number(volume)); }
    unsigned play_effect(std::string_view file, bool loop) override {
        play("effect", file, loop);
        return ++last_effect_;
    }
    void pause_all_effects() override { say("effects_pause"); }
    void resume_all_effects() override { say("effects_resume"); }
    void stop_all_effects() override { say("effects_stop"); }

private:
    void say(std::string_view line) const { java_.call(java_.audio, line); }
    void play(std::string_view what, std::string_view file, bool loop) const {
        say(std::string(what) + (loop ? " loop " : " once ") + std::string(file));
    }
    static std::string number(float value) {
        std::array<char, 32> text{};
        const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() ? std::string(text.data(), end) : std::string("?");
    }

    const java_bridge& java_;
    unsigned last_effect_ = 0;
};

// Everything the library keeps for the process.
struct process_state {
    JavaVM* vm = nullptr;  // set by JNI_OnLoad
    java_bridge java;
    java_host host{java};
    java_audio sound{java};
    std::unique_ptr<salon::native_library> game;  // made by JNI_OnLoad once the host class is bound
    std::string load_failure;                     // why there is no game, when there is none
    // The thread inside a native call now (default: none). Everything above and below is only
    // touched by the thread that holds it, or before any call (JNI_OnLoad holds it too).
    std::atomic<std::thread::id> owner;
    std::thread::id game_thread;  // the thread that created the latest surface
    salon::jni::refusal_log refusals;
    salon::jni::gl_surface surface{[this](std::string_view text) { host.warning(text); }};
};

// Never destroyed: when the process exits, the host's renderer thread may still be inside a native
// call, and the game must not go away under it.
process_state& process() {
    static auto* state = new process_state;
    return *state;
}

// True on a thread that is saying a refusal now: a warning callback that calls a native again is
// refused on standard error only, so the two cannot call each other for ever.
thread_local bool refusing = false;

void refuse(const std::string& text) {
    process_state& p = process();
    const std::optional<std::string> line = p.refusals.note(text);
    if (!line) {
        return;
    }
    to_stderr(*line);
    if (p.java.bound() && !refusing) {
        refusing = true;
        p.java.call(p.java.warning, *line);
        refusing = false;
    }
}

// Claims the library for the calling thread for the length of one native call, or says why not.
class native_call {
public:
    explicit native_call(const std::string& call) {
        std::thread::id none;
        const std::thread::id me = std::this_thread::get_id();
        if (process().owner.compare_exchange_strong(none, me, std::memory_order_acquire)) {
            entered_ = true;
            return;
        }
        if (none == me) {
            refuse(call + " from inside " +
                   (running_callback != nullptr ? std::string("SalonNative.") + running_callback + ", a callback"
                                                : std::string("a call")) +
                   " of the library; ignored: a native must not be called while the game is running one");
        } else {
            refuse(call + " from a thread other than the one inside a native call now; ignored");
        }
    }
    ~native_call() {
        if (entered_) {
            process().owner.store(std::thread::id(), std::memory_order_release);
        }
    }
    native_call(const native_call&) = delete;
    native_call& operator=(const native_call&) = delete;

    explicit operator bool() const { return entered_; }

private:
    bool entered_ = false;
};

// True when the library was loaded and holds a game; otherwise says why `call` is ignored.
bool loaded(const std::string& call) {
    const process_state& p = process();
    if (p.vm == nullptr) {
        refuse(call + " before JNI_OnLoad: the library was not loaded by a JVM; ignored");
        return false;
    }
    if (!p.game) {
        refuse(call + " ignored: there is no game, since at load " + p.load_failure);
        return false;
    }
    return true;
}

// The game, when `call` may reach it now; otherwise says why not and gives null.
salon::native_library* game_for(const std::string& call) {
    if (!loaded(call)) {
        return nullptr;
    }
    process_state& p = process();
    if (!p.game->launched()) {
        refuse(call + " before the surface exists (no nativeInit has launched the game yet); ignored");
        return nullptr;
    }
    if (p.game->ended()) {
        refuse(call + " after the game ended; ignored");
        return nullptr;
    }
    if (std::this_thread::get_id() != p.game_thread) {
        refuse(call + " from a thread other than the renderer's (the one that created the surface); ignored");
        return nullptr;
    }
    return p.game.get();
}

void touches(JNIEnv* env, const char* name, engine::touch_phase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    const std::string call = name;
    const native_call claim(call);
    if (!claim) {
        return;
    }
    salon::native_library* game = game_for(call);
    if (game == nullptr) {
        return;
    }
    if (ids == nullptr || xs == nullptr || ys == nullptr) {
        refuse(call + ": null array:" + (ids == nullptr ? " ids" : "") + (xs == nullptr ? " xs" : "") +
               (ys == nullptr ? " ys" : "") + "; ignored");
        return;
    }
    const jsize n = env->GetArrayLength(ids);
    const jsize nx = env->GetArrayLength(xs);
    const jsize ny = env->GetArrayLength(ys);
    if (n != nx || n != ny) {
        refuse(call + ": arrays of different lengths (ids " + std::to_string(n) + ", xs " + std::to_string(nx) +
               ", ys " + std::to_string(ny) + "); ignored");
        return;
    }
    if (n == 0) {
        refuse(call + ": no touches (empty arrays); ignored");
        return;
    }
    const auto count = static_cast<std::size_t>(n);
    std::vector<jint> id(count);
    std::vector<jfloat> x(count);
    std::vector<jfloat> y(count);
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    std::vector<engine::touch_input> input(count);
    for (std::size_t i = 0; i < count; ++i) {
        input[i] = {id[i], x[i], y[i]};
    }
    game->touches(phase, input);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    const native_call claim("JNI_OnLoad");
    if (!claim) {
        return JNI_ERR;
    }
    process_state& p = process();
    if (p.vm != nullptr) {
        to_stderr("JNI_OnLoad again: keeping the game already loaded");
        return salon::jni_version_1_4;
    }
    JNIEnv* env = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
        to_stderr("JNI_OnLoad: the JVM offers no JNI 1.4 environment; the library is not loaded");
        return JNI_ERR;
    }
    p.vm = vm;
    if (!p.java.bind(vm, env, p.load_failure)) {
        to_stderr("JNI_OnLoad: " + p.load_failure + "; every call will be ignored");
        return salon::jni_version_1_4;
    }
    const std::optional<std::string> dir = p.java.call_string(p.java.asset_dir);
    std::error_code ec;
    if (!dir || dir->empty() || !std::filesystem::is_directory(*dir, ec)) {
        p.load_failure =
            "SalonNative.assetDir() gave no asset folder" +
            (dir && !dir->empty() ? " (\"" + salon::jni::cut_text(*dir, 120) + "\" is not a folder)" : std::string());
        refuse("JNI_OnLoad: " + p.load_failure + "; every call will be ignored");
        return salon::jni_version_1_4;
    }
    p.game = std::make_unique<salon::native_library>(p.sound, p.host, std::filesystem::path(*dir));
    return p.game->on_load(vm);
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeInit(JNIEnv* /*env*/, jclass /*cls*/, jint width,
                                                              jint height) {
    const std::string call = "nativeInit(" + std::to_string(width) + ", " + std::to_string(height) + ")";
    const native_call claim(call);
    if (!claim || !loaded(call)) {
        return;
    }
    process_state& p = process();
    if (width <= 0 || height <= 0) {
        refuse(call + " refused: a surface needs a width and a height above zero");
        return;
    }
    if (p.game->ended()) {
        refuse(call + " after the game ended; ignored");
        return;
    }
    // The renderer that created the surface drives the game from now on; a host that builds a new
    // surface may do so on a new renderer thread.
    p.game_thread = std::this_thread::get_id();
    // The renderer first: a new context must be known before the game reloads its graphics.
    p.surface.created(p.game->director(), width, height);
    p.game->native_init(width, height);
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeRender(JNIEnv* /*env*/, jclass /*cls*/, jdouble dt) {
    const native_call claim("nativeRender");
    if (!claim) {
        return;
    }
    if (salon::native_library* game = game_for("nativeRender")) {
        game->frame(dt);
    }
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeOnPause(JNIEnv* /*env*/, jclass /*cls*/) {
    const native_call claim("nativeOnPause");
    if (!claim) {
        return;
    }
    if (salon::native_library* game = game_for("nativeOnPause")) {
        game->on_pause();
    }
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeOnResume(JNIEnv* /*env*/, jclass /*cls*/) {
    const native_call claim("nativeOnResume");
    if (!claim) {
        return;
    }
    if (salon::native_library* game = game_for("nativeOnResume")) {
        game->on_resume();
    }
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeTouchesBegin(JNIEnv* env, jclass /*cls*/, jintArray ids,
                                                                      jfloatArray xs, jfloatArray ys) {
    touches(env, "nativeTouchesBegin", engine::touch_phase::began, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeTouchesMove(JNIEnv* env, jclass /*cls*/, jintArray ids,
                                                                     jfloatArray xs, jfloatArray ys) {
    touches(env, "nativeTouchesMove", engine::touch_phase::moved, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeTouchesEnd(JNIEnv* env, jclass /*cls*/, jintArray ids,
                                                                    jfloatArray xs, jfloatArray ys) {
    touches(env, "nativeTouchesEnd", engine::touch_phase::ended, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeTouchesCancel(JNIEnv* env, jclass /*cls*/, jintArray ids,
                                                                       jfloatArray xs, jfloatArray ys) {
    touches(env, "nativeTouchesCancel", engine::touch_phase::cancelled, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeKeyBack(JNIEnv* /*env*/, jclass /*cls*/) {
    const native_call claim("nativeKeyBack");
    if (!claim) {
        return;
    }
    if (salon::native_library* game = game_for("nativeKeyBack")) {
        game->back_key();
    }
}

}  // extern "C"
