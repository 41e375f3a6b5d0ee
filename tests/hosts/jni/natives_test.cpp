// The natives outside a JVM. Including javac's header for SalonNative next to the library's own
// declarations makes the compiler hold the two to the same argument types.
#include "salon_host_SalonNative.h"
#include "salon_native.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using ::testing::HasSubstr;

// A program that is not a JVM may call the natives, or a JVM may fail to hand the library its
// environment: either way every call is refused with one line naming it, and nothing touches
// the (absent) JNI environment.
TEST(natives, without_a_loaded_vm_every_call_is_refused_with_one_line) {
    EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), JNI_ERR);

    struct call {
        const char* name;
        std::function<void()> run;
    };
    const call calls[] = {
        {"nativeInit(768, 1024)", [] { Java_salon_host_SalonNative_nativeInit(nullptr, nullptr, 768, 1024); }},
        {"nativeRender", [] { Java_salon_host_SalonNative_nativeRender(nullptr, nullptr, 1.0 / 60.0); }},
        {"nativeOnPause", [] { Java_salon_host_SalonNative_nativeOnPause(nullptr, nullptr); }},
        {"nativeOnResume", [] { Java_salon_host_SalonNative_nativeOnResume(nullptr, nullptr); }},
        {"nativeTouchesBegin",
         [] { Java_salon_host_SalonNative_nativeTouchesBegin(nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"nativeTouchesMove",
         [] { Java_salon_host_SalonNative_nativeTouchesMove(nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"nativeTouchesEnd",
         [] { Java_salon_host_SalonNative_nativeTouchesEnd(nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"nativeTouchesCancel",
         [] { Java_salon_host_SalonNative_nativeTouchesCancel(nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"nativeKeyBack", [] { Java_salon_host_SalonNative_nativeKeyBack(nullptr, nullptr); }},
        {"nativeTrace",
         [] { EXPECT_EQ(Java_salon_host_SalonNative_nativeTrace(nullptr, nullptr, nullptr), JNI_FALSE); }},
    };
    for (const call& c : calls) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        c.run();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(said, HasSubstr(std::string(c.name) + " before JNI_OnLoad"));
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line";
    }
}

}  // namespace
