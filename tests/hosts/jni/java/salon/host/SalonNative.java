package salon.host;

import java.util.ArrayList;
import java.util.List;

/**
 * The game's host class as the JVM test host has it: the natives of libsalon_jni, and the static
 * methods the library calls back. A phone's host class has the same natives and callbacks; this
 * one plays nothing, and records every callback so that a test can look at what reached Java. The
 * library draws only where the test made a GL context current (SalonGlTest does).
 *
 * <p>Every native is called on one thread, the renderer's: the one that created the surface.
 */
public final class SalonNative {
    private SalonNative() {}

    /** The rendering surface was created, in pixels; the first call launches the game. */
    public static native void nativeInit(int width, int height);

    /** One frame of {@code dt} seconds. */
    public static native void nativeRender(double dt);

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    /** Touches in view pixels, origin top left: one entry per finger in each array. */
    public static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    public static native void nativeKeyBack();

    /**
     * Before the first {@link #nativeInit}: the library writes the game's trace (the headless
     * driver's, docs/headless.md) to {@code file} from the launch on. False when it cannot (the
     * {@code warning} callback says why).
     */
    public static native boolean nativeTrace(String file);

    /** One callback that reached Java: its kind (the method's name) and its argument. */
    public record Event(String kind, String text) {
        @Override
        public String toString() {
            return kind + " \"" + text + "\"";
        }
    }

    private static final List<Event> events = new ArrayList<>();
    private static volatile boolean terminated = false;
    private static String assetDir = "";
    private static boolean throwFromNextLog = false;
    private static Runnable fromNextAudio = null;

    /** The path of libsalon_jni in {@code java.library.path}, where a test's JVM is told to look. */
    public static String libraryFile() {
        String name = System.mapLibraryName("salon_jni");
        String path = System.getProperty("java.library.path", "");
        for (String dir : path.split(java.io.File.pathSeparator)) {
            java.io.File f = new java.io.File(dir, name);
            if (!dir.isEmpty() && f.isFile()) {
                return f.getAbsolutePath();
            }
        }
        throw new IllegalStateException("no " + name + " in java.library.path (" + path + ")");
    }

    /** Loads the library; its JNI_OnLoad asks {@link #assetDir()} for {@code assets}. */
    public static void load(String libraryPath, String assets) {
        assetDir = assets;
        System.load(libraryPath);
    }

    /** True once the library asked the host to end the process (the game ended). */
    public static boolean terminated() {
        return terminated;
    }

    /** Everything recorded so far, in order. */
    public static synchronized List<Event> events() {
        return List.copyOf(events);
    }

    /** The next log line is recorded, then the callback throws, as a faulty host might. */
    public static synchronized void throwFromNextLog() {
        throwFromNextLog = true;
    }

    /**
     * The next audio callback is recorded, then runs {@code natives} before it returns, as a host
     * might that forwards its sound events straight back into the game.
     */
    public static synchronized void callFromNextAudio(Runnable natives) {
        fromNextAudio = natives;
    }

    private static synchronized void record(String kind, String text) {
        events.add(new Event(kind, text));
    }

    // --- called by the library ---------------------------------------------------------------

    private static String assetDir() {
        return assetDir;
    }

    /** The device's language, as a phone's host passes it: the JVM's default locale. */
    private static String language() {
        return java.util.Locale.getDefault().toLanguageTag();
    }

    private static void openUrl(String command) {
        record("openUrl", command);
    }

    private static void log(String line) {
        record("log", line);
        synchronized (SalonNative.class) {
            if (throwFromNextLog) {
                throwFromNextLog = false;
                throw new IllegalStateException("thrown by the test host's log");
            }
        }
    }

    private static void warning(String text) {
        record("warning", text);
    }

    private static void audio(String what) {
        record("audio", what);
        Runnable natives;
        synchronized (SalonNative.class) {
            natives = fromNextAudio;
            fromNextAudio = null;
        }
        if (natives != null) {
            natives.run();
        }
    }

    private static void terminateProcess() {
        // A phone's host would finish its activity and end the process here.
        record("terminateProcess", "");
        terminated = true;
    }
}
