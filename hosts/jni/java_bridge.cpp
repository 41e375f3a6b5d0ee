/*
 * Carries calls from the library into static methods of the Java host class. bind must succeed
 * first: it fills in the method IDs and the class reference that later calls use. Each call then
 * gets an environment for its own thread, marks the thread as inside that callback while Java
 * runs, and passes through settle, which clears an exception before any more JNI work. With no
 * environment to be had, a call is dropped and call_string gives nothing.
 */
#include "java_bridge.h"

#include "java_text.h"
#include "refusals.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace salon::jni {

namespace {

constexpr const char* host_class = "salon/host/SalonNative";

// The callback to Java this thread is inside now (its method name), or null.
thread_local const char* inside_callback = nullptr;

// Marks this thread as inside callback `name` for the callback's length.
class in_callback {
public:
    // The earlier name is kept and put back by the destructor, so when one callback runs within
    // another on the same thread, the outer name returns once the inner one ends.
    explicit in_callback(const char* name) : previous_(std::exchange(inside_callback, name)) {}
    ~in_callback() { inside_callback = previous_; }
    in_callback(const in_callback&) = delete;
    in_callback& operator=(const in_callback&) = delete;

private:
    const char* previous_;
};

}  // namespace

void to_stderr(std::string_view text) {
    // A string_view need not end in a NUL, so the length is passed as the precision.
    std::fprintf(stderr, "salon_jni: %.*s\n", static_cast<int>(text.size()), text.data());
}

const char* running_callback() { return inside_callback; }

bool java_bridge::bind(JavaVM* vm, JNIEnv* env, std::string& why) {
    jclass local = env->FindClass(host_class);
    if (local == nullptr) {
        env->ExceptionClear();
        why = "no class salon.host.SalonNative where the library was loaded";
        return false;
    }
    for (callback* c : std::array{&asset_dir, &language, &open_url, &log, &warning, &audio, &terminate}) {
        c->id = env->GetStaticMethodID(local, c->name, c->signature);
        if (c->id == nullptr) {
            // A failed lookup leaves a Java exception pending; it is cleared because `why` carries
            // the report instead.
            env->ExceptionClear();
            env->DeleteLocalRef(local);
            why = std::string("salon.host.SalonNative has no ") + c->declaration;
            return false;
        }
    }
    // A local reference dies when the native call returns and is valid on one thread only, so the
    // class is kept through a global one. It is set only after every method ID was found, which is
    // what lets bound() vouch for them all.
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

void java_bridge::call(const callback& c) const {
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

void java_bridge::call(const callback& c, std::string_view text) const {
    JNIEnv* env = current_env();
    if (env == nullptr) {
        return;
    }
    jstring s = new_string(env, text);
    if (s == nullptr) {
        env->ExceptionClear();
        to_stderr(std::string("no Java string for ") + c.name + ": " + cut_text(text, 200));
        return;
    }
    {
        const in_callback inside(c.name);
        env->CallStaticVoidMethod(cls_, c.id, s);
    }
    settle(env, c);
    // A thread attached from native code has no Java frame to return to that would free its local
    // references, so each string is released here or they would pile up.
    env->DeleteLocalRef(s);
}

std::optional<std::string> java_bridge::call_string(const callback& c) const {
    JNIEnv* env = current_env();
    if (env == nullptr) {
        return std::nullopt;
    }
    jstring s = nullptr;
    {
        const in_callback inside(c.name);
        s = static_cast<jstring>(env->CallStaticObjectMethod(cls_, c.id));
    }
    // settle runs first, so a pending exception is cleared even when the result is null.
    if (settle(env, c) || s == nullptr) {
        return std::nullopt;
    }
    std::string text = utf8(env, s);
    env->DeleteLocalRef(s);
    return text;
}

std::string java_bridge::utf8(JNIEnv* env, jstring s) {
    const jsize length = env->GetStringLength(s);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    // The region call copies into our own buffer, so there is nothing to release afterwards.
    env->GetStringRegion(s, 0, length, units.data());
    return utf8_from_utf16(units.data(), units.size());
}

JNIEnv* java_bridge::current_env() const {
    if (!bound()) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), jni_version_1_4);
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

jstring java_bridge::new_string(JNIEnv* env, std::string_view text) {
    static constexpr jchar none = 0;
    const std::vector<std::uint16_t> units = utf16_from_utf8(text);
    // An empty vector may give a null data pointer; `none` supplies a valid address to go with
    // length 0.
    return env->NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
}

bool java_bridge::settle(JNIEnv* env, const callback& c) const {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionDescribe();
    env->ExceptionClear();
    const std::string text = std::string("SalonNative.") + c.name + " threw; the exception was cleared";
    to_stderr(text);
    // Compared by address, so callers must pass the bridge's own member. A warning callback that
    // throws goes to standard error only; reporting it through itself could recurse without end.
    if (&c != &warning) {
        call(warning, text);
    }
    return true;
}

}  // namespace salon::jni
