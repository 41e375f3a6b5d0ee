// The natives of salon.test.GlContext: a surfaceless Mesa GLES2 context for the JVM test host,
// current on the thread that made it, in place of a phone's GL surface.

#include <engine/gles2/renderer.h>
#include <support/surfaceless.h>

#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// One context at a time, like a phone's GL surface view.
std::unique_ptr<salon::testing::surfaceless_context>& context() {
    static std::unique_ptr<salon::testing::surfaceless_context> c;
    return c;
}

}  // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_salon_test_GlContext_create(JNIEnv* env, jclass /*cls*/, jint width, jint height) {
    context().reset();
    std::string error;
    auto made = salon::testing::surfaceless_context::create(width, height, error);
    if (made && made->make_current(error)) {
        context() = std::move(made);
        return nullptr;
    }
    return env->NewStringUTF(("no GLES2 context: " + error).c_str());
}

JNIEXPORT void JNICALL Java_salon_test_GlContext_destroy(JNIEnv* /*env*/, jclass /*cls*/) { context().reset(); }

JNIEXPORT jint JNICALL Java_salon_test_GlContext_makeTexture(JNIEnv* /*env*/, jclass /*cls*/) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const std::uint32_t pixel = 0xff00ff00U;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glBindTexture(GL_TEXTURE_2D, 0);
    return static_cast<jint>(name);
}

JNIEXPORT jboolean JNICALL Java_salon_test_GlContext_isTexture(JNIEnv* /*env*/, jclass /*cls*/, jint name) {
    return glIsTexture(static_cast<GLuint>(name)) == GL_TRUE ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jbyteArray JNICALL Java_salon_test_GlContext_readPixels(JNIEnv* env, jclass /*cls*/) {
    if (!context()) {
        return nullptr;
    }
    engine::image shot;
    std::string error;
    if (!engine::gles2::read_pixels(context()->width(), context()->height(), shot, error)) {
        return nullptr;
    }
    const auto size = static_cast<jsize>(shot.rgba.size());
    jbyteArray out = env->NewByteArray(size);
    if (out != nullptr) {
        env->SetByteArrayRegion(out, 0, size, reinterpret_cast<const jbyte*>(shot.rgba.data()));
    }
    return out;
}

}  // extern "C"
