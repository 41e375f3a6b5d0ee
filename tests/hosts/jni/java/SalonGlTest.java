import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.List;
import javax.imageio.ImageIO;
import salon.host.SalonNative;
import salon.host.SalonNative.Event;
import salon.test.GlContext;

/**
 * The library draws on the host's GL surface: on a renderer thread with a GLES2 context current
 * (a surfaceless Mesa one standing in for a phone's), the game is played through its entry points
 * to the title, the hub and into the spa, and each picture read back from the surface is compared
 * with the headless driver's screenshot of the same moment of the same story (gl_story.txt). Then
 * the context is lost: destroyed, a new one made, the surface created again, and the picture
 * comes back; and again with a host that forgets nativeInit for its new context, where the library
 * rebuilds on its own and says so once.
 *
 * <p>Two pictures match when at most 0.1 % of their pixels differ by more than 2 in a channel
 * (rounding at the edges of turned or scaled images, which the headless driver's SDL renderer
 * filters a little differently), none by more than 16, and the channels by at most 0.05 on
 * average.
 *
 * <p>Usage: {@code java -Djava.library.path=DIR -cp JAR SalonGlTest ASSETS SHOTS GL_HELPER} where
 * SHOTS is the folder of the headless screenshots and GL_HELPER the path of libsalon_gl_test.
 */
public final class SalonGlTest {
    private static final double FRAME = 1.0 / 60.0;
    private static final int WIDTH = 768;
    private static final int HEIGHT = 1024;
    private static final int CHANNEL_TOLERANCE = 2;
    private static final double MOST_DIFFERING = 0.001;
    private static final int LARGEST_TOLERANCE = 16;
    private static final double MEAN_TOLERANCE = 0.05;

    private SalonGlTest() {}

    private static final class Failure extends RuntimeException {
        private static final long serialVersionUID = 1L;

        Failure(String message) {
            super(message);
        }
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: java -Djava.library.path=DIR -cp JAR SalonGlTest ASSETS SHOTS GL_HELPER");
            System.exit(2);
        }
        GlContext.load(new File(args[2]).getAbsolutePath());
        Throwable[] failed = {null};
        // A phone's GL surface view calls every native on its renderer thread, where its context is current.
        Thread renderer = new Thread(() -> {
            try {
                story(new File(args[0]), new File(args[1]));
            } catch (Throwable t) {
                failed[0] = t;
            }
        }, "GLThread");
        renderer.start();
        renderer.join();
        if (failed[0] != null) {
            System.err.println("FAIL: " + (failed[0] instanceof Failure ? failed[0].getMessage() : failed[0]));
            System.exit(1);
        }
        System.out.println("SalonGlTest: every check passed");
    }

    private static void story(File assets, File shots) throws IOException {
        String error = GlContext.create(WIDTH, HEIGHT);
        expect(error == null, String.valueOf(error));
        SalonNative.load(SalonNative.libraryFile(), assets.getAbsolutePath());
        SalonNative.nativeInit(WIDTH, HEIGHT);

        seconds(12.6);
        same(shots, "gl_loading.png");
        tap(657, 405);
        seconds(1.5);
        same(shots, "gl_title.png");
        tap(590, 397);
        seconds(1);
        same(shots, "gl_hub.png");
        tap(192, 773);
        seconds(2);
        same(shots, "gl_makeover.png");

        // The phone lost its context: every GL object went with it. A new context, the surface
        // created again, and the picture comes back. The new context hands out the old names
        // again: the host's own texture, made first, must outlive the library's rebuilding.
        GlContext.destroy();
        error = GlContext.create(WIDTH, HEIGHT);
        expect(error == null, String.valueOf(error));
        int hostsTexture = GlContext.makeTexture();
        SalonNative.nativeInit(WIDTH, HEIGHT);
        frames(2);
        same(shots, "gl_makeover_again.png");
        expect(GlContext.isTexture(hostsTexture),
                "the host's texture " + hostsTexture + " of the new context was deleted by the library");

        // A host that makes a new context current and forgets nativeInit: the library notices the
        // context is not its own, makes its objects again there and says so once.
        GlContext.destroy();
        error = GlContext.create(WIDTH, HEIGHT);
        expect(error == null, String.valueOf(error));
        frames(60);
        same(shots, "gl_makeover_no_init.png");

        List<Event> warnings = SalonNative.events().stream().filter(e -> e.kind().equals("warning")).toList();
        expect(warnings.size() == 1 && warnings.get(0).text().contains("nativeInit was not called"),
                "one warning in the whole run, of the missing nativeInit, got " + warnings);
    }

    // --- comparing pictures --------------------------------------------------------------------

    private static void same(File shots, String name) throws IOException {
        byte[] drawn = GlContext.readPixels();
        expect(drawn != null && drawn.length == WIDTH * HEIGHT * 4, "no pixels read back for " + name);
        BufferedImage expected = ImageIO.read(new File(shots, name));
        expect(expected != null && expected.getWidth() == WIDTH && expected.getHeight() == HEIGHT,
                "no " + WIDTH + "x" + HEIGHT + " headless screenshot " + name + " in " + shots);
        long differing = 0;
        long total = 0;
        int largest = 0;
        for (int y = 0; y < HEIGHT; y++) {
            for (int x = 0; x < WIDTH; x++) {
                int argb = expected.getRGB(x, y);
                int at = (y * WIDTH + x) * 4;
                int worst = 0;
                for (int c = 0; c < 3; c++) {
                    int want = (argb >> (16 - 8 * c)) & 0xff;
                    int got = drawn[at + c] & 0xff;
                    int d = Math.abs(want - got);
                    total += d;
                    worst = Math.max(worst, d);
                }
                if (worst > CHANNEL_TOLERANCE) {
                    differing++;
                }
                largest = Math.max(largest, worst);
            }
        }
        double share = differing / (double) (WIDTH * HEIGHT);
        double mean = total / (double) (WIDTH * HEIGHT * 3);
        String figures = String.format("%.4f %% of the pixels differ by more than %d, mean difference %.4f,"
                + " largest %d", share * 100, CHANNEL_TOLERANCE, mean, largest);
        if (share > MOST_DIFFERING || largest > LARGEST_TOLERANCE || mean > MEAN_TOLERANCE) {
            File kept = new File("drawn_" + name);
            ImageIO.write(picture(drawn), "png", kept);
            throw new Failure(name + ": the GL picture is not the headless one (" + figures + "); it is in "
                    + kept.getAbsolutePath());
        }
        System.out.println(name + ": " + figures);
    }

    private static BufferedImage picture(byte[] rgba) {
        BufferedImage out = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < HEIGHT; y++) {
            for (int x = 0; x < WIDTH; x++) {
                int at = (y * WIDTH + x) * 4;
                out.setRGB(x, y, ((rgba[at] & 0xff) << 16) | ((rgba[at + 1] & 0xff) << 8) | (rgba[at + 2] & 0xff));
            }
        }
        return out;
    }

    // --- driving the library -------------------------------------------------------------------

    private static void frames(int n) {
        for (int i = 0; i < n; i++) {
            SalonNative.nativeRender(FRAME);
        }
    }

    private static void seconds(double s) {
        frames((int) Math.round(s * 60));
    }

    /** A finger down at design point (x, y), one frame, the finger up: the driver's {@code tap}. */
    private static void tap(double x, double y) {
        int[] ids = {0};
        float[] xs = {(float) x};
        float[] ys = {(float) (HEIGHT - y)};
        SalonNative.nativeTouchesBegin(ids, xs, ys);
        frames(1);
        SalonNative.nativeTouchesEnd(ids, xs, ys);
    }

    private static void expect(boolean ok, String what) {
        if (!ok) {
            throw new Failure(what);
        }
    }
}
