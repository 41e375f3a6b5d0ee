// The JNI entry points: the game behind a Java host class, salon.host.SalonNative (see
// salon_native.h for both directions of the interface). A device process holds one game, and so does
// this library: everything it keeps lives in the one `process_state` below.
//
// Every call a host makes is checked before it reaches the game. A call that cannot be served
// (before JNI_OnLoad, before the surface exists, after the game ended, from the wrong thread, from
// inside one of the library's own callbacks, with a bad size or bad touch arrays) is refused with
// one line on standard error and, once the host class is bound, the same line through
// SalonNative.warning; nothing else happens. A refusal that repeats is said once, then counted.
// One native call at a time reaches the game (native_call.h). The Java side is reached through
// java_bridge.h, the engine's host services and sound through java_host.h and java_audio.h, and
// the game draws into the host's GL context through gl_surface.h. A host that asks for the trace
// (nativeTrace) has the game's calls to those services written beside them (library_trace.h).

#include "gl_surface.h"
#include "java_audio.h"
#include "java_bridge.h"
#include "java_host.h"
#include "java_text.h"
#include "library_trace.h"
#include "native_call.h"
#include "refusals.h"
#include "salon_native.h"

#include "app/native_library.h"

#include <engine/languages.h>

#include <jni.h>

#include <atomic>
#include <cstdint>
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

using salon::jni::java_audio;
using salon::jni::java_bridge;
using salon::jni::java_host;
using salon::jni::jni_version_1_4;
using salon::jni::native_call;
using salon::jni::to_stderr;

static_assert(std::is_same_v<jchar, std::uint16_t>, "Java strings are handed over as UTF-16 units");

// Everything the library keeps for the process.
struct process_state {
    JavaVM* vm = nullptr;  // set by JNI_OnLoad
    java_bridge java;
    java_host host{java};
    java_audio sound{java};
    // What the game is given: the Java host's services and sound, and the trace once asked for.
    salon::traced_host game_host{host, nullptr};
    salon::traced_audio game_sound{sound, nullptr};
    salon::jni::library_trace trace{game_host, game_sound};
    engine::asset_place assets;                   // the pack, in the device's language
    std::string language_warning;                 // said at launch: the language the game lacks
    std::unique_ptr<salon::native_library> game;  // made by JNI_OnLoad once the host class is bound
    std::string load_failure;                     // why there is no game, when there is none
    // The thread inside a native call now (default: none). Everything above and below is only
    // touched by the thread that holds it, or before any call (JNI_OnLoad holds it too).
    std::atomic<std::thread::id> owner;
    std::thread::id game_thread;  // the thread that created the latest surface
    salon::jni::refusal_log refusals;
    salon::jni::gl_surface surface{engine::warnings_to(host)};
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

// Claims the library for this thread for the length of one native call (native_call.h).
native_call claim_library(const std::string& call) { return native_call(process().owner, call, refuse); }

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

// A trace whose file could not be written stops; the host hears of it once.
void say_trace_failure() {
    process_state& p = process();
    if (const std::optional<std::string> why = p.trace.new_failure()) {
        to_stderr(*why);
        p.host.warning(*why);
    }
}

// What every call into the running game does: claim the library, check that `call` may reach the
// game now, then hand the game to `fn`; a refusal says why not, and nothing else happens.
template <class F>
void with_game(const std::string& call, F&& fn) {
    const native_call claim = claim_library(call);
    if (!claim) {
        return;
    }
    if (salon::native_library* game = game_for(call)) {
        std::forward<F>(fn)(*game);
        say_trace_failure();
    }
}

void touches(JNIEnv* env, const char* name, engine::touch_phase phase, jintArray ids, jfloatArray xs, jfloatArray ys) {
    const std::string call = name;
    with_game(call, [&](salon::native_library& game) {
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
        game.touches(phase, input);
    });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    const native_call claim = claim_library("JNI_OnLoad");
    if (!claim) {
        return JNI_ERR;
    }
    process_state& p = process();
    if (p.vm != nullptr) {
        to_stderr("JNI_OnLoad again: keeping the game already loaded");
        return jni_version_1_4;
    }
    JNIEnv* env = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), jni_version_1_4) != JNI_OK) {
        to_stderr("JNI_OnLoad: the JVM offers no JNI 1.4 environment; the library is not loaded");
        return JNI_ERR;
    }
    p.vm = vm;
    if (!p.java.bind(vm, env, p.load_failure)) {
        to_stderr("JNI_OnLoad: " + p.load_failure + "; every call will be ignored");
        return jni_version_1_4;
    }
    const std::optional<std::string> dir = p.java.call_string(p.java.asset_dir);
    std::error_code ec;
    if (!dir || dir->empty() || !std::filesystem::is_directory(*dir, ec)) {
        p.load_failure =
            "SalonNative.assetDir() gave no asset folder" +
            (dir && !dir->empty() ? " (\"" + salon::jni::cut_text(*dir, 120) + "\" is not a folder)" : std::string());
        refuse("JNI_OnLoad: " + p.load_failure + "; every call will be ignored");
        return jni_version_1_4;
    }
    // The device's language, asked once; one the game does not have plays in English, said once.
    const std::optional<std::string> asked = p.java.call_string(p.java.language);
    const engine::language_choice language = engine::choose_language({asked.value_or("")});
    p.assets = engine::asset_place(std::filesystem::path(*dir), std::string(language.code));
    p.sound.set_assets(p.assets);
    p.game = std::make_unique<salon::native_library>(p.game_sound, p.game_host, p.assets);
    // Said at launch, as the driver says it before anything else of the game.
    p.language_warning = language.warning;
    return jni_version_1_4;
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeInit(JNIEnv* /*env*/, jclass /*cls*/, jint width,
                                                              jint height) {
    const std::string call = "nativeInit(" + std::to_string(width) + ", " + std::to_string(height) + ")";
    const native_call claim = claim_library(call);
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
    if (!p.game->launched() && !p.language_warning.empty()) {
        p.game_host.warning(std::exchange(p.language_warning, std::string()));
    }
    // The renderer first: a new context must be known before the game reloads its graphics.
    p.surface.created(width, height);
    p.game->native_init(width, height);
    say_trace_failure();
}

JNIEXPORT jboolean JNICALL Java_salon_host_SalonNative_nativeTrace(JNIEnv* env, jclass /*cls*/, jstring file) {
    const std::string call = "nativeTrace";
    const native_call claim = claim_library(call);
    if (!claim || !loaded(call)) {
        return JNI_FALSE;
    }
    process_state& p = process();
    if (file == nullptr) {
        refuse(call + "(null): the trace needs a file; ignored");
        return JNI_FALSE;
    }
    if (p.game->launched()) {
        refuse(call + " after nativeInit launched the game: a trace starts with the launch; ignored");
        return JNI_FALSE;
    }
    std::string why;
    if (!p.trace.start(java_bridge::utf8(env, file), p.assets, why)) {
        refuse(call + " refused: " + why);
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeRender(JNIEnv* /*env*/, jclass /*cls*/, jdouble dt) {
    with_game("nativeRender", [dt](salon::native_library& game) {
        process_state& p = process();
        p.trace.next_frame();
        p.surface.frame(game, dt);
    });
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeOnPause(JNIEnv* /*env*/, jclass /*cls*/) {
    with_game("nativeOnPause", [](salon::native_library& game) { game.on_pause(); });
}

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeOnResume(JNIEnv* /*env*/, jclass /*cls*/) {
    with_game("nativeOnResume", [](salon::native_library& game) { game.on_resume(); });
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
    with_game("nativeKeyBack", [](salon::native_library& game) { game.back_key(); });
}

}  // extern "C"
