package salon.test;

/**
 * A GLES2 context for the JVM test host, where a phone's GL surface view would make one: Mesa's
 * surfaceless EGL platform with a pbuffer (llvmpipe), made current on the calling thread. Its
 * natives live in libsalon_gl_test, a test helper, not in the game's library.
 */
public final class GlContext {
    private GlContext() {}

    /** Loads the helper library from {@code path}. */
    public static void load(String path) {
        System.load(path);
    }

    /**
     * Makes a context with a {@code width} x {@code height} pbuffer current on this thread, in
     * place of the one made before (which is destroyed first). Returns null, or why it cannot.
     */
    public static native String create(int width, int height);

    /** Destroys the context, as a phone does when it loses it; no context is current after. */
    public static native void destroy();

    /** Makes a texture of the host's own in the current context and returns its name. */
    public static native int makeTexture();

    /** True when {@code name} names a texture in the current context. */
    public static native boolean isTexture(int name);

    /** The pbuffer's pixels as RGBA, rows top to bottom, or null when there is no context. */
    public static native byte[] readPixels();
}
