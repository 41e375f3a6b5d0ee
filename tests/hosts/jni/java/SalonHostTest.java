import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.Objects;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import salon.host.SalonNative;
import salon.host.SalonNative.Event;

/**
 * Drives the game through libsalon_jni inside this JVM, as a phone's activity and renderer would,
 * and checks what reached Java through the host class's callbacks. A process holds one game, so
 * the checks run as one story: calls before the surface, launch, the loading screen, the title,
 * the section hub, the lifecycle, bad input, back to the title and out, calls after the end. The
 * library writes the game's trace meanwhile (nativeTrace), and at the end it must hold what the
 * game said to Java, counted as the driver counts, and none of the library's own refusals.
 *
 * <p>Usage: {@code java -Djava.library.path=DIR [-Dsalon.adUnit=ID] -cp JAR SalonHostTest ASSETS}
 * where DIR holds libsalon_jni and ASSETS is the game's asset pack. Exit status 0 when every check
 * holds, 1 with a FAIL line naming the first that does not.
 */
public final class SalonHostTest {
    private static final double FRAME = 1.0 / 60.0;
    // The surface: at 768 x 1024 show-all has scale 1 and no bands, so a design point (x, y) with
    // its origin bottom left is the view pixel (x, 1024 - y).
    private static final int WIDTH = 768;
    private static final int HEIGHT = 1024;
    private static final String MUSIC = "music loop All Fall Down.mp3";
    // The title's welcome in the device's language: the folder of the pack it is said from, when the
    // run's language has its own voice lines ("de/"), given by -Dsalon.voices.
    private static final String WELCOME = "effect once " + System.getProperty("salon.voices", "") + "welcome.mp3";

    private SalonHostTest() {}

    private static final class Failure extends RuntimeException {
        private static final long serialVersionUID = 1L;

        Failure(String message) {
            super(message);
        }
    }

    private enum Phase { BEGIN, MOVE, END, CANCEL }

    public static void main(String[] args) throws InterruptedException, IOException {
        if (args.length != 1) {
            System.err.println("usage: java -Djava.library.path=DIR -cp JAR SalonHostTest ASSET_DIR");
            System.exit(2);
        }
        try {
            File assets = new File(args[0]);
            if (!assets.isDirectory()) {
                throw new Failure("no asset pack at " + assets + " (the assets target builds it)");
            }
            SalonNative.load(SalonNative.libraryFile(), assets.getAbsolutePath());
            File trace = File.createTempFile("salon-host-trace", ".jsonl");
            trace.deleteOnExit();

            callsBeforeTheSurface();
            traceRequests(trace);
            badSurfaces();
            launch();
            loadingScreen();
            title();
            hub();
            lifecycle();
            badTouches();
            floodOfWarnings();
            throwingCallback();
            backToTheTitleAndOut();
            callsAfterTheEnd();
            theTrace(trace);

            List<Event> all = SalonNative.events();
            expect(count(all, "audio", MUSIC) == 1, "the music started exactly once in the whole run", all);
            expect(count(all, "terminateProcess", "") == 1, "exactly one termination request", all);
        } catch (Failure f) {
            System.err.println("FAIL: " + f.getMessage());
            System.exit(1);
        }
        System.out.println("SalonHostTest: every check passed");
    }

    // --- the story ---------------------------------------------------------------------------

    private record Call(String name, Runnable run) {}

    private static void callsBeforeTheSurface() {
        List<Call> calls = List.of(
                new Call("nativeTouchesBegin", () -> touch(Phase.BEGIN, 100, 100)),
                new Call("nativeTouchesEnd", () -> touch(Phase.END, 100, 100)),
                new Call("nativeKeyBack", SalonNative::nativeKeyBack),
                new Call("nativeRender", () -> SalonNative.nativeRender(FRAME)),
                new Call("nativeOnPause", SalonNative::nativeOnPause),
                new Call("nativeOnResume", SalonNative::nativeOnResume));
        for (Call c : calls) {
            int m = mark();
            c.run().run();
            expectOnlyWarning(since(m), c.name() + " before the surface", c.name() + " before the surface exists");
        }
    }

    private record TraceRequest(String what, String file, String fault) {}

    private static void traceRequests(File trace) {
        List<TraceRequest> refused = List.of(
                new TraceRequest("no file", null, "nativeTrace(null): the trace needs a file"),
                new TraceRequest("a folder that is not there", trace.getPath() + ".missing/trace.jsonl",
                        "nativeTrace refused: cannot create the trace file \"" + trace.getPath()
                                + ".missing/trace.jsonl\": "));  // then the system's reason, in its language
        for (TraceRequest r : refused) {
            int m = mark();
            expect(!SalonNative.nativeTrace(r.file()), "a trace to " + r.what() + " is refused", since(m));
            expectOnlyWarning(since(m), "a trace to " + r.what(), r.fault());
        }
        int m = mark();
        expect(SalonNative.nativeTrace(trace.getPath()) && since(m).isEmpty(),
                "a trace to a file that can be made is taken, silently", since(m));
        expect(!SalonNative.nativeTrace(trace.getPath() + ".second"), "a second trace is refused", since(m));
        expectOnlyWarning(since(m), "a second trace", "nativeTrace refused: a trace is written already, to \""
                + trace.getPath() + "\"");
    }

    private static void badSurfaces() {
        int[][] sizes = {{0, 1024}, {768, 0}, {-768, 1024}, {768, -1}, {0, 0}};
        for (int[] s : sizes) {
            String call = "nativeInit(" + s[0] + ", " + s[1] + ")";
            int m = mark();
            SalonNative.nativeInit(s[0], s[1]);
            expectOnlyWarning(since(m), call, call + " refused");
        }
        // None of them launched the game (a call not refused yet, since a refusal that repeats is
        // only counted).
        int m = mark();
        touch(Phase.MOVE, 100, 100);
        expectOnlyWarning(since(m), "a touch after the refused surfaces", "before the surface exists");
    }

    private static void launch() {
        int m = mark();
        SalonNative.nativeInit(WIDTH, HEIGHT);
        List<Event> w = since(m);
        expect(texts(w, "audio").equals(List.of(MUSIC, "music_volume 1", "effects_volume 1")),
                "launch starts the music, then sets both volumes to 1", w);
        // This host makes no GL context (SalonGlTest does): the library says so once and plays on
        // without drawing; the second surface below says nothing more.
        expect(texts(w, "warning").equals(
                        List.of("nativeInit: no GL context is current on this thread; the game runs without drawing")),
                "launch without a GL context gives one warning, about the context", w);

        m = mark();
        expect(!SalonNative.nativeTrace("late.jsonl"), "a trace asked for after the launch is refused", since(m));
        expectOnlyWarning(since(m), "a trace after the launch", "nativeTrace after nativeInit launched the game");
    }

    private static void loadingScreen() {
        // At 3 s the buttons are still off screen. Each event carries two fingers; the screen
        // uses one of them, so one ended event gives one log line, at one of the two points.
        seconds(3);
        int m = mark();
        touch(Phase.BEGIN, 100, 100, 300, 600);
        touch(Phase.MOVE, 110, 110, 310, 610);
        touch(Phase.END, 120, 120, 320, 620);
        touch(Phase.CANCEL, 120, 120, 320, 620);
        List<Event> w = since(m);
        expect(w.size() == 1 && w.get(0).kind().equals("log")
                        && List.of("x==>120.000000,y==>120.000000", "x==>320.000000,y==>620.000000")
                                .contains(w.get(0).text()),
                "two-finger events: one log line at one of the fingers on touch end, nothing else", w);

        // The bar is full and both buttons have slid in by 12.6 s.
        seconds(10);
        m = mark();
        tap(657, 228);
        w = since(m);
        expect(w.equals(List.of(new Event("audio", "effect once Button_Click.mp3"),
                        new Event("openUrl", "Chartboost_othergames"),
                        new Event("log", "x==>657.000000,y==>228.000000"))),
                "More on the loading screen: the click, the more-games command, the touch-end line", w);

        m = mark();
        tap(657, 405);
        seconds(1.1);
        w = since(m);
        expect(count(w, "log", "x==>657.000000,y==>405.000000") == 1, "Play logs its touch end", w);
        expect(count(w, "audio", WELCOME) == 1, "Play opens the title (its welcome)", w);
        noWarnings(w, "opening the title");
    }

    private static void title() throws InterruptedException {
        // A call from a thread that is not the renderer's is refused: had it gone through, the
        // back key on the title would have ended the game.
        int m = mark();
        Thread other = new Thread(SalonNative::nativeKeyBack, "not-the-renderer");
        other.start();
        other.join();
        frames(2);
        expectOnlyWarning(since(m), "the back key from another thread", "nativeKeyBack from a thread other than");
    }

    private static void hub() {
        String adUnit = System.getProperty("salon.adUnit", "");
        // The click's audio callback calls back into the game: the back key (on the title it ends
        // the game) and a frame (which would drop the title under its own touch handler). Both are
        // refused, and the touch goes on as if they had not been made.
        SalonNative.callFromNextAudio(() -> {
            SalonNative.nativeKeyBack();
            SalonNative.nativeRender(FRAME);
        });
        int m = mark();
        tap(590, 397);
        List<Event> w = since(m);
        expect(count(w, "audio", "effect once Button_Click.mp3") == 1, "the title's Play clicks", w);
        List<String> refused = texts(w, "warning");
        expect(refused.size() == 2
                        && refused.get(0).startsWith("nativeKeyBack from inside SalonNative.audio, a callback")
                        && refused.get(1).startsWith("nativeRender from inside SalonNative.audio, a callback"),
                "natives called from inside the audio callback are refused, one line each", w);
        seconds(0.6);
        w = since(m);
        expect(texts(w, "openUrl").equals(List.of(adUnit)),
                "the hub opens 0.5 s after Play and asks for the ad unit \"" + adUnit + "\"", w);
        expect(texts(w, "warning").size() == 2 && count(w, "terminateProcess", "") == 0,
                "opening the hub gives no other warning, and the refused back key did not end the game", w);
    }

    private static void lifecycle() {
        int m = mark();
        SalonNative.nativeOnPause();
        frames(30);
        SalonNative.nativeOnResume();
        List<Event> w = since(m);
        expect(texts(w, "audio").equals(List.of("music_pause", "effects_pause", "music_resume", "effects_resume")),
                "pause pauses the music and the effects, resume resumes both", w);

        // The host lost its graphics context and built a new surface: graphics are reloaded, and
        // nothing else happens: no second launch (music), no rebuilt hub (ad request).
        m = mark();
        SalonNative.nativeInit(WIDTH, HEIGHT);
        frames(60);
        w = since(m);
        expect(w.isEmpty(), "a second surface reaches Java with nothing: no music start, no ad request", w);

        m = mark();
        SalonNative.nativeInit(WIDTH, -5);
        expectOnlyWarning(since(m), "a bad second surface", "nativeInit(768, -5) refused");
    }

    private record BadTouch(String what, int[] ids, float[] xs, float[] ys, String fault) {}

    private static void badTouches() {
        int[] one = {0};
        int[] two = {0, 1};
        float[] x1 = {384};
        float[] y1 = {24};
        float[] x2 = {384, 300};
        float[] y2 = {24, 30};
        List<BadTouch> cases = List.of(
                new BadTouch("null ids", null, x1, y1, "null array: ids"),
                new BadTouch("null xs and ys", one, null, null, "null array: xs ys"),
                new BadTouch("empty arrays", new int[0], new float[0], new float[0], "no touches"),
                new BadTouch("xs shorter", two, x1, y2, "different lengths (ids 2, xs 1, ys 2)"),
                new BadTouch("ys longer", one, x1, y2, "different lengths (ids 1, xs 1, ys 2)"));
        for (BadTouch c : cases) {
            int m = mark();
            SalonNative.nativeTouchesBegin(c.ids(), c.xs(), c.ys());
            SalonNative.nativeTouchesEnd(c.ids(), c.xs(), c.ys());
            List<Event> w = since(m);
            expect(w.size() == 2
                            && w.get(0).kind().equals("warning") && w.get(0).text().startsWith("nativeTouchesBegin: ")
                            && w.get(1).kind().equals("warning") && w.get(1).text().startsWith("nativeTouchesEnd: ")
                            && w.get(0).text().contains(c.fault()) && w.get(1).text().contains(c.fault()),
                    "touches with " + c.what() + " are refused with \"" + c.fault() + "\"", w);
        }
        frames(1);
    }

    private static void floodOfWarnings() {
        // A million touches at no finite place in one call: the warning is said once, then only at
        // counts of 10, 100, ... and not a million times.
        final int n = 1_000_000;
        int[] ids = new int[n];
        float[] xs = new float[n];
        float[] ys = new float[n];
        java.util.Arrays.fill(xs, Float.NaN);
        int m = mark();
        SalonNative.nativeTouchesMove(ids, xs, ys);
        List<String> w = texts(since(m), "warning");
        String text = "dropped a touch with a non-finite location";
        expect(w.size() == 7 && w.get(0).equals(text) && w.get(1).equals(text + " (10 times so far)")
                        && w.get(6).equals(text + " (1000000 times so far)"),
                "a repeated warning is said once, then counted", since(m));
        frames(1);
    }

    private static void throwingCallback() {
        // The library clears what a callback threw and goes on; the next calls work as before.
        SalonNative.throwFromNextLog();
        int m = mark();
        touch(Phase.END, 384, 1000);
        frames(1);
        touch(Phase.END, 384, 990);
        List<Event> w = since(m);
        expect(w.equals(List.of(new Event("log", "x==>384.000000,y==>1000.000000"),
                        new Event("warning", "SalonNative.log threw; the exception was cleared"),
                        new Event("log", "x==>384.000000,y==>990.000000"))),
                "a throwing log callback is reported and the game goes on", w);
    }

    private static void backToTheTitleAndOut() {
        int m = mark();
        SalonNative.nativeKeyBack();
        seconds(1.1);
        List<Event> w = since(m);
        expect(count(w, "audio", WELCOME) == 1 && count(w, "terminateProcess", "") == 0,
                "the back key on the hub goes back to the title (its welcome), the game goes on", w);

        m = mark();
        SalonNative.nativeKeyBack();
        frames(1);
        w = since(m);
        expect(w.equals(List.of(new Event("terminateProcess", ""))),
                "the back key on the title ends the game: the host is asked to terminate", w);
    }

    private static void callsAfterTheEnd() {
        int m = mark();
        frames(3);
        expectOnlyWarning(since(m), "frames after the end (said once)", "nativeRender after the game ended");

        List<Call> calls = List.of(
                new Call("nativeTouchesBegin", () -> touch(Phase.BEGIN, 590, 397)),
                new Call("nativeKeyBack", SalonNative::nativeKeyBack),
                new Call("nativeOnPause", SalonNative::nativeOnPause),
                new Call("nativeInit(768, 1024)", () -> SalonNative.nativeInit(WIDTH, HEIGHT)));
        for (Call c : calls) {
            m = mark();
            c.run().run();
            expectOnlyWarning(since(m), c.name() + " after the end", c.name() + " after the game ended");
        }
    }

    private static final Pattern TRACE_LINE =
            Pattern.compile("\\{\"t\": ([0-9.e-]+), \"ev\": \"(\\w+)\"(?:, \"\\w+\": \"((?:[^\"\\\\]|\\\\.)*)\")?.*\\}");

    /**
     * The trace holds the game's own calls: its log lines and commands as Java heard them, one
     * line for a warning that repeated, with its count just before the end, and nothing of what
     * the library refused or said of the GL context.
     */
    private static void theTrace(File trace) throws IOException {
        List<String> lines = Files.readAllLines(trace.toPath(), StandardCharsets.UTF_8);
        List<String> logs = new ArrayList<>();
        List<String> commands = new ArrayList<>();
        List<String> warnings = new ArrayList<>();
        double last = 0;
        for (String line : lines) {
            Matcher m = TRACE_LINE.matcher(line);
            expect(m.matches(), "a trace line of the driver's form: " + line, List.of());
            double t = Double.parseDouble(m.group(1));
            expect(t >= last, "the trace's clock never goes back: " + line, List.of());
            last = t;
            switch (m.group(2)) {
                case "log" -> logs.add(m.group(3));
                case "open_url" -> commands.add(m.group(3));
                case "warning" -> warnings.add(line.replaceFirst("^\\{\"t\": [^,]*, ", "{"));
                default -> { }
            }
        }
        List<Event> all = SalonNative.events();
        expect(!lines.isEmpty() && lines.get(0).equals("{\"t\": 0, \"ev\": \"music\", \"file\": \"All Fall Down.mp3\","
                        + " \"loop\": true}") && lines.get(lines.size() - 1).endsWith("\"ev\": \"end\"}"),
                "the trace runs from the launch's music to the end: " + lines.get(0) + " ... "
                        + lines.get(lines.size() - 1), List.of());
        expect(logs.equals(texts(all, "log")) && commands.equals(texts(all, "openUrl")),
                "the trace's log lines and commands are those Java heard: " + logs + " " + commands, List.of());
        String dropped = "\"ev\": \"warning\", \"text\": \"dropped a touch with a non-finite location\"";
        expect(warnings.equals(List.of("{" + dropped + "}", "{" + dropped + ", \"count\": 1000000}"))
                        && lines.get(lines.size() - 2).contains(dropped + ", \"count\""),
                "the trace's warnings are the game's, counted as the driver counts them: " + warnings, List.of());
    }

    // --- driving the library -----------------------------------------------------------------

    private static void frames(int n) {
        for (int i = 0; i < n; i++) {
            SalonNative.nativeRender(FRAME);
        }
    }

    private static void seconds(double s) {
        frames((int) Math.round(s * 60));
    }

    /** One event with a finger per design point (x, y, x, y, ...), ids 0, 1, ... */
    private static void touch(Phase phase, double... xy) {
        int n = xy.length / 2;
        int[] ids = new int[n];
        float[] xs = new float[n];
        float[] ys = new float[n];
        for (int i = 0; i < n; i++) {
            ids[i] = i;
            xs[i] = (float) xy[2 * i];
            ys[i] = (float) (HEIGHT - xy[2 * i + 1]);
        }
        switch (phase) {
            case BEGIN -> SalonNative.nativeTouchesBegin(ids, xs, ys);
            case MOVE -> SalonNative.nativeTouchesMove(ids, xs, ys);
            case END -> SalonNative.nativeTouchesEnd(ids, xs, ys);
            case CANCEL -> SalonNative.nativeTouchesCancel(ids, xs, ys);
        }
    }

    /** A finger down, one frame, the finger up. */
    private static void tap(double x, double y) {
        touch(Phase.BEGIN, x, y);
        frames(1);
        touch(Phase.END, x, y);
    }

    // --- looking at what reached Java ------------------------------------------------------

    private static int mark() {
        return SalonNative.events().size();
    }

    private static List<Event> since(int mark) {
        List<Event> all = SalonNative.events();
        return all.subList(mark, all.size());
    }

    private static List<String> texts(List<Event> events, String kind) {
        List<String> out = new ArrayList<>();
        for (Event e : events) {
            if (e.kind().equals(kind)) {
                out.add(e.text());
            }
        }
        return out;
    }

    private static long count(List<Event> events, String kind, String text) {
        return events.stream().filter(e -> e.kind().equals(kind) && Objects.equals(e.text(), text)).count();
    }

    private static void expect(boolean ok, String what, List<Event> seen) {
        if (!ok) {
            StringBuilder message = new StringBuilder(what).append("\n  what reached Java:");
            int from = Math.max(0, seen.size() - 40);
            if (from > 0) {
                message.append("\n    ... ").append(from).append(" earlier");
            }
            for (Event e : seen.subList(from, seen.size())) {
                message.append("\n    ").append(e);
            }
            throw new Failure(message.toString());
        }
    }

    private static void expectOnlyWarning(List<Event> seen, String what, String fragment) {
        expect(seen.size() == 1 && seen.get(0).kind().equals("warning") && seen.get(0).text().contains(fragment),
                what + ": one warning containing \"" + fragment + "\" and nothing else", seen);
    }

    private static void noWarnings(List<Event> seen, String what) {
        expect(texts(seen, "warning").isEmpty(), what + " gives no warning (is the asset pack complete?)", seen);
    }
}
