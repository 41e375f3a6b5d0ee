#pragma once

// The Java host class salon.host.SalonNative as the library reaches it: the class and the static
// methods it calls back, through the VM handle, from whichever thread the game runs on.

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace salon::jni {

// The JNI version the library asks the JVM for, and reports from JNI_OnLoad.
inline constexpr jint jni_version_1_4 = JNI_VERSION_1_4;

// One line on standard error, "salon_jni: TEXT".
void to_stderr(std::string_view text);

// The name of the callback to Java this thread is inside now, or null.
const char* running_callback();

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
    callback language{"language", "()Ljava/lang/String;", "static String language()"};
    callback open_url{"openUrl", "(Ljava/lang/String;)V", "static void openUrl(String)"};
    callback log{"log", "(Ljava/lang/String;)V", "static void log(String)"};
    callback warning{"warning", "(Ljava/lang/String;)V", "static void warning(String)"};
    callback audio{"audio", "(Ljava/lang/String;)V", "static void audio(String)"};
    callback terminate{"terminateProcess", "()V", "static void terminateProcess()"};

    // Finds the class through the loader of the library and caches it (a global reference) and
    // the method IDs. False, with `why` set, when the class or one of the methods is missing.
    bool bind(JavaVM* vm, JNIEnv* env, std::string& why);

    // True once bind has found the class and every method.
    bool bound() const { return cls_ != nullptr; }

    // Calls `c` with no argument, or with `text` as a Java string; an exception it throws is
    // cleared and reported (settle).
    void call(const callback& c) const;
    void call(const callback& c, std::string_view text) const;

    // Calls `c` and gives its String result as UTF-8; none when it threw or gave null.
    std::optional<std::string> call_string(const callback& c) const;

    // A Java string as UTF-8 (`s` not null).
    static std::string utf8(JNIEnv* env, jstring s);

private:
    // This thread's JNI environment, attaching a thread the JVM does not know; null when unbound
    // or when the JVM cannot be reached.
    JNIEnv* current_env() const;

    // A Java string of `text` (UTF-8 to UTF-16).
    static jstring new_string(JNIEnv* env, std::string_view text);

    // A callback that threw must not leave its exception pending, since the game goes on and calls
    // into Java again: the exception is printed, cleared and reported. True when there was one.
    bool settle(JNIEnv* env, const callback& c) const;

    JavaVM* vm_ = nullptr;
    jclass cls_ = nullptr;
};

}  // namespace salon::jni
