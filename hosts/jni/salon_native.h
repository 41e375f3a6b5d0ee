#pragma once

// The natives of the Java host class salon.host.SalonNative, as libsalon_jni exports them. All are
// static methods of that class. The host calls them on its one rendering thread, the thread that
// created the latest surface; the library's calls back into Java happen on it too, during the call
// that caused them. JNI_OnLoad and its arguments are declared by <jni.h>.
//
// Java side, for reference:
//   static native void nativeInit(int width, int height);   // surface created, in pixels
//   static native void nativeRender(double dt);             // one frame of dt seconds
//   static native void nativeOnPause();                     // app goes to the background
//   static native void nativeOnResume();                    // app comes back
//   static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);  // view pixels,
//   static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);   // origin top left,
//   static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);    // one entry per
//   static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys); // finger
//   static native void nativeKeyBack();                     // the back key
//   static native boolean nativeTrace(String file);          // before nativeInit: the trace
//                                                            // (docs/headless.md) to `file`
// and the static methods the library calls:
//   static String assetDir();             // once, from JNI_OnLoad: the folder of the asset pack
//   static void openUrl(String command);  // "Chartboost_othergames", the ad-unit identifier
//   static void log(String line);         // the game's debug log
//   static void warning(String text);     // a fault survived: missing asset, refused call
//   static void audio(String what);       // what to play: "music <file> loop", "effect <file>",
//                                         // "music_pause", "effects_resume", "music_volume 1", ...
//   static void terminateProcess();       // the game ended: the host should end the process

#include <jni.h>

extern "C" {

JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeInit(JNIEnv* env, jclass cls, jint width, jint height);
JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeRender(JNIEnv* env, jclass cls, jdouble dt);
JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeOnPause(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeOnResume(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeTouchesBegin(JNIEnv* env, jclass cls, jintArray ids,
                                                                      jfloatArray xs, jfloatArray ys);
JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeTouchesMove(JNIEnv* env, jclass cls, jintArray ids,
                                                                     jfloatArray xs, jfloatArray ys);
JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeTouchesEnd(JNIEnv* env, jclass cls, jintArray ids,
                                                                    jfloatArray xs, jfloatArray ys);
JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeTouchesCancel(JNIEnv* env, jclass cls, jintArray ids,
                                                                       jfloatArray xs, jfloatArray ys);
JNIEXPORT void JNICALL Java_salon_host_SalonNative_nativeKeyBack(JNIEnv* env, jclass cls);
JNIEXPORT jboolean JNICALL Java_salon_host_SalonNative_nativeTrace(JNIEnv* env, jclass cls, jstring file);

}  // extern "C"
