import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import salon.host.SalonNative;
import salon.host.SalonNative.Event;
import salon.test.GlContext;

/**
 * Plays a headless driver script (docs/headless.md) through the natives of libsalon_jni, as a
 * phone's renderer would deliver it, and has the library write its trace: a GLES2 context current
 * on the renderer thread (libsalon_gl_test), {@code nativeTrace}, then {@code nativeInit} with the
 * launch surface, and each line of the script: {@code wait} and {@code frames} as
 * {@code nativeRender(1/60)} a frame, the touches (design points mapped to the surface's pixels by
 * the show-all rule, one native call an event), {@code back}, {@code pause}, {@code resume},
 * {@code surface}. A dump or a screenshot is not the natives' to make: such a line is a bad line
 * here. Input comes between frames, and the player stops where the driver does: at the game's end.
 *
 * <p>Usage: {@code java -Djava.library.path=DIR -cp JAR SalonScriptPlayer ASSETS SCRIPT TRACE
 * GL_HELPER [WxH]} (the launch surface, 768x1024 by default). Exit status 0 when the script was
 * played, 1 when the library refused the trace or a call, 2 at a bad line ({@code SCRIPT:LINE:
 * reason}) before anything is played.
 */
public final class SalonScriptPlayer {
    private static final double FRAME = 1.0 / 60.0;
    private static final float DESIGN_WIDTH = 768f;
    private static final float DESIGN_HEIGHT = 1024f;

    private SalonScriptPlayer() {}

    /** A line the player cannot play, and why. */
    private static final class BadLine extends Exception {
        private static final long serialVersionUID = 1L;

        BadLine(String message) {
            super(message);
        }
    }

    /** One line of the script: its number, its command and its words after the command. */
    private record Line(int number, String verb, List<String> words) {}

    private static int width = 768;
    private static int height = 1024;

    public static void main(String[] args) throws Exception {
        if (args.length != 4 && args.length != 5) {
            System.err.println("usage: SalonScriptPlayer ASSETS SCRIPT TRACE GL_HELPER [WxH]");
            System.exit(2);
        }
        if (args.length == 5) {
            String[] size = args[4].split("x", -1);
            width = size.length == 2 ? Integer.parseInt(size[0]) : -1;
            height = size.length == 2 ? Integer.parseInt(size[1]) : -1;
        }
        List<Line> script;
        try {
            script = read(new File(args[1]));
        } catch (BadLine bad) {
            System.err.println("SalonScriptPlayer: " + bad.getMessage());
            System.exit(2);
            return;
        }
        GlContext.load(new File(args[3]).getAbsolutePath());
        String[] failed = {null};
        // A phone's GL surface view calls every native on its renderer thread, where its context is current.
        Thread renderer = new Thread(() -> {
            try {
                failed[0] = play(new File(args[0]), script, args[2]);
            } catch (RuntimeException e) {
                failed[0] = e.getMessage();
            }
        }, "GLThread");
        renderer.start();
        renderer.join();
        if (failed[0] != null) {
            System.err.println("FAIL: " + failed[0]);
            System.exit(1);
        }
        System.out.println("SalonScriptPlayer: played " + script.size() + " lines into " + args[2]);
    }

    /** Plays the script; null, or what went wrong. */
    private static String play(File assets, List<Line> script, String trace) {
        String error = GlContext.create(width, height);
        if (error != null) {
            return error;
        }
        SalonNative.load(SalonNative.libraryFile(), assets.getAbsolutePath());
        if (!SalonNative.nativeTrace(trace)) {
            return "the library refused the trace: " + SalonNative.events();
        }
        int warnings = warnings().size();
        SalonNative.nativeInit(width, height);
        for (Line line : script) {
            if (SalonNative.terminated()) {
                break;
            }
            play(line);
        }
        // The library says what it refused through warning(); the game's own warnings are in the trace.
        List<String> said = warnings();
        List<String> refused = said.subList(warnings, said.size()).stream()
                .filter(w -> w.startsWith("native") || w.startsWith("cannot write the trace")).toList();
        return refused.isEmpty() ? null : "the library refused calls of the script: " + refused;
    }

    private static List<String> warnings() {
        List<String> out = new ArrayList<>();
        for (Event e : SalonNative.events()) {
            if (e.kind().equals("warning")) {
                out.add(e.text());
            }
        }
        return out;
    }

    // --- reading --------------------------------------------------------------------------------

    private static List<Line> read(File file) throws IOException, BadLine {
        List<Line> out = new ArrayList<>();
        try (BufferedReader in = Files.newBufferedReader(file.toPath(), StandardCharsets.UTF_8)) {
            int number = 0;
            for (String raw = in.readLine(); raw != null; raw = in.readLine()) {
                number++;
                int comment = raw.indexOf('#');
                String text = comment >= 0 ? raw.substring(0, comment) : raw;
                List<String> words = new ArrayList<>();
                for (String w : text.split("[ \\t\\r\\u000b\\f]+")) {
                    if (!w.isEmpty()) {
                        words.add(w);
                    }
                }
                if (words.isEmpty()) {
                    continue;
                }
                Line line = new Line(number, words.get(0), words.subList(1, words.size()));
                try {
                    check(line);
                } catch (BadLine bad) {
                    throw new BadLine(file + ":" + number + ": " + bad.getMessage());
                }
                out.add(line);
            }
        }
        return out;
    }

    /** A line the player can play, or why not; its numbers are read again as it is played. */
    private static void check(Line line) throws BadLine {
        List<String> w = line.words();
        switch (line.verb()) {
            case "wait", "frames" -> expectWords(line, 1);
            case "down", "move", "up", "tap" -> expectWords(line, 2);
            case "drag" -> expectWords(line, 5);
            case "surface" -> expectWords(line, 2);
            case "back", "pause", "resume" -> expectWords(line, 0);
            case "touch" -> {
                if (w.size() < 2 || phase(w.get(0)) < 0) {
                    throw new BadLine("touch takes a phase (began, moved, ended, cancelled) and points");
                }
                touches(w.subList(1, w.size()));
                return;
            }
            case "dump", "screenshot" -> throw new BadLine(line.verb() + " is not played through the natives");
            default -> throw new BadLine("unknown command \"" + line.verb() + "\"");
        }
        for (String word : w) {
            number(word);
        }
    }

    private static void expectWords(Line line, int n) throws BadLine {
        if (line.words().size() != n) {
            throw new BadLine(line.verb() + " takes " + n + " argument" + (n == 1 ? "" : "s") + ", got "
                    + line.words().size());
        }
    }

    private static double number(String word) throws BadLine {
        try {
            double v = Double.parseDouble(word);
            if (Double.isFinite(v)) {
                return v;
            }
        } catch (NumberFormatException e) {
            // said below
        }
        throw new BadLine("\"" + word + "\" is not a number");
    }

    private static int phase(String word) {
        return List.of("began", "moved", "ended", "cancelled").indexOf(word);
    }

    /** A touch event's fingers: "X Y ..." (ids 0, 1, ...) or "ID:X,Y ...". */
    private record Fingers(int[] ids, float[] xs, float[] ys) {}

    private static Fingers touches(List<String> words) throws BadLine {
        boolean withIds = words.get(0).contains(":");
        int n = withIds ? words.size() : words.size() / 2;
        if (n == 0 || (!withIds && words.size() % 2 != 0)) {
            throw new BadLine("touch takes points: X Y [X Y ...] or ID:X,Y [ID:X,Y ...]");
        }
        int[] ids = new int[n];
        float[] xs = new float[n];
        float[] ys = new float[n];
        for (int i = 0; i < n; i++) {
            double x;
            double y;
            if (withIds) {
                String[] idAndPoint = words.get(i).split(":", -1);
                String[] point = idAndPoint.length == 2 ? idAndPoint[1].split(",", -1) : new String[0];
                if (point.length != 2) {
                    throw new BadLine("\"" + words.get(i) + "\" is no ID:X,Y");
                }
                ids[i] = (int) number(idAndPoint[0]);
                x = number(point[0]);
                y = number(point[1]);
            } else {
                ids[i] = i;
                x = number(words.get(2 * i));
                y = number(words.get(2 * i + 1));
            }
            float[] view = toView((float) x, (float) y);
            xs[i] = view[0];
            ys[i] = view[1];
        }
        return new Fingers(ids, xs, ys);
    }

    // --- playing --------------------------------------------------------------------------------

    private static void play(Line line) {
        try {
            List<String> w = line.words();
            switch (line.verb()) {
                case "wait" -> frames(Math.round(number(w.get(0)) * 60));
                case "frames" -> frames((long) number(w.get(0)));
                case "down" -> send(0, one(w, 0));
                case "move" -> send(1, one(w, 0));
                case "up" -> send(2, one(w, 0));
                case "tap" -> {
                    Fingers at = one(w, 0);
                    send(0, at);
                    frames(1);
                    if (!SalonNative.terminated()) {
                        send(2, at);
                    }
                }
                case "drag" -> drag(w);
                case "touch" -> send(phase(w.get(0)), touches(w.subList(1, w.size())));
                case "back" -> SalonNative.nativeKeyBack();
                case "pause" -> SalonNative.nativeOnPause();
                case "resume" -> SalonNative.nativeOnResume();
                case "surface" -> {
                    width = (int) number(w.get(0));
                    height = (int) number(w.get(1));
                    SalonNative.nativeInit(width, height);
                }
                default -> throw new BadLine("unknown command \"" + line.verb() + "\"");
            }
        } catch (BadLine bad) {
            throw new IllegalStateException("line " + line.number() + ": " + bad.getMessage(), bad);
        }
    }

    /** The driver's drag: down at the first point, a move a frame along the line, up at the second. */
    private static void drag(List<String> w) throws BadLine {
        float x1 = (float) number(w.get(0));
        float y1 = (float) number(w.get(1));
        float x2 = (float) number(w.get(2));
        float y2 = (float) number(w.get(3));
        long n = Math.round(number(w.get(4)) * 60);
        send(0, at(x1, y1));
        for (long i = 1; i <= n && !SalonNative.terminated(); i++) {
            frames(1);
            double f = (double) i / (double) n;
            Fingers p = i == n ? at(x2, y2) : at((float) (x1 + (x2 - x1) * f), (float) (y1 + (y2 - y1) * f));
            if (!SalonNative.terminated()) {
                send(1, p);
            }
        }
        if (!SalonNative.terminated()) {
            send(2, at(x2, y2));
        }
    }

    private static Fingers one(List<String> w, int from) throws BadLine {
        return at((float) number(w.get(from)), (float) number(w.get(from + 1)));
    }

    private static Fingers at(float x, float y) {
        float[] view = toView(x, y);
        return new Fingers(new int[] {0}, new float[] {view[0]}, new float[] {view[1]});
    }

    /**
     * A design point (origin bottom left) in the surface's pixels (origin top left), by the
     * show-all rule in the engine's own float steps, so that the game receives the driver's touches.
     */
    private static float[] toView(float x, float y) {
        float scale = Math.min(width / DESIGN_WIDTH, height / DESIGN_HEIGHT);
        float left = (width - DESIGN_WIDTH * scale) * 0.5f;
        float top = (height - DESIGN_HEIGHT * scale) * 0.5f;
        return new float[] {left + x * scale, top + (DESIGN_HEIGHT - y) * scale};
    }

    private static void send(int phase, Fingers f) {
        switch (phase) {
            case 0 -> SalonNative.nativeTouchesBegin(f.ids(), f.xs(), f.ys());
            case 1 -> SalonNative.nativeTouchesMove(f.ids(), f.xs(), f.ys());
            case 2 -> SalonNative.nativeTouchesEnd(f.ids(), f.xs(), f.ys());
            default -> SalonNative.nativeTouchesCancel(f.ids(), f.xs(), f.ys());
        }
    }

    private static void frames(long n) {
        for (long i = 0; i < n && !SalonNative.terminated(); i++) {
            SalonNative.nativeRender(FRAME);
        }
    }
}
