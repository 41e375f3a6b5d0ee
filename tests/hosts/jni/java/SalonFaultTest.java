import java.io.File;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import salon.host.SalonNative;
import salon.host.SalonNative.Event;

/**
 * A careless host, one fault a process (the library keeps one game a process):
 *
 * <ul>
 *   <li>{@code threads ASSETS}: eight threads call {@code nativeInit}, frames and touches all at
 *       once, as an activity might that calls from its UI thread while the renderer runs. One call
 *       at a time reaches the game, the others are refused; the game launched once and plays on.
 *   <li>{@code no-assets}: the asset folder is a path of ten million characters that does not
 *       exist, and the renderer asks for frames anyway: each refusal is said once with the path
 *       cut, then counted.
 *   <li>{@code full-trace ASSETS}: the host asks for the trace on a device that is full: the
 *       library says once that the trace stops, and the game plays on.
 * </ul>
 *
 * <p>Usage: {@code java -Djava.library.path=DIR -cp JAR SalonFaultTest MODE [ASSETS]}. Exit status 0
 * when every check holds, 1 with a FAIL line otherwise.
 */
public final class SalonFaultTest {
    private static final double FRAME = 1.0 / 60.0;
    private static final String MUSIC = "music loop All Fall Down.mp3";

    private SalonFaultTest() {}

    public static void main(String[] args) throws Exception {
        String mode = args.length > 0 ? args[0] : "";
        String failure = switch (mode) {
            case "threads" -> args.length == 2 ? threads(args[1]) : "threads needs the asset folder";
            case "no-assets" -> noAssets();
            case "full-trace" -> args.length == 2 ? fullTrace(args[1]) : "full-trace needs the asset folder";
            default -> "usage: SalonFaultTest threads ASSETS | no-assets | full-trace ASSETS";
        };
        if (failure != null) {
            System.err.println("FAIL: " + failure);
            System.exit(1);
        }
        System.out.println("SalonFaultTest " + mode + ": every check passed");
    }

    private static String threads(String assets) throws Exception {
        SalonNative.load(SalonNative.libraryFile(), new File(assets).getAbsolutePath());
        final int count = 8;
        CyclicBarrier start = new CyclicBarrier(count);
        List<Thread> threads = new ArrayList<>();
        List<Throwable> thrown = new ArrayList<>();
        for (int t = 0; t < count; t++) {
            Thread thread = new Thread(() -> {
                try {
                    start.await();
                    int[] ids = {0};
                    float[] xs = {100};
                    float[] ys = {900};
                    SalonNative.nativeInit(768, 1024);
                    for (int i = 0; i < 300; i++) {
                        SalonNative.nativeRender(FRAME);
                        SalonNative.nativeTouchesBegin(ids, xs, ys);
                        SalonNative.nativeTouchesEnd(ids, xs, ys);
                        if (i % 30 == 0) {
                            SalonNative.nativeInit(768, 1024);
                        }
                    }
                } catch (Exception e) {
                    synchronized (thrown) {
                        thrown.add(e);
                    }
                }
            }, "host-" + t);
            threads.add(thread);
            thread.start();
        }
        for (Thread thread : threads) {
            thread.join();
        }
        if (!thrown.isEmpty()) {
            return "a host thread threw " + thrown.get(0);
        }
        // The thread that makes the next surface drives the game from then on.
        SalonNative.nativeInit(768, 1024);
        for (int i = 0; i < 60; i++) {
            SalonNative.nativeRender(FRAME);
        }
        List<Event> all = SalonNative.events();
        long music = all.stream().filter(e -> e.kind().equals("audio") && e.text().equals(MUSIC)).count();
        if (music != 1) {
            return "the game launched " + music + " times (music starts), not once\n" + tail(all);
        }
        List<String> warnings = texts(all, "warning");
        // No thread has a GL context: the library says so once, whichever thread makes a surface.
        String noContext = "nativeInit: no GL context is current on this thread";
        long saidNoContext = warnings.stream().filter(w -> w.startsWith(noContext)).count();
        if (saidNoContext != 1) {
            return "the missing GL context was said " + saidNoContext + " times, not once\n" + tail(all);
        }
        for (String w : warnings) {
            if (!w.contains("from a thread other than") && !w.startsWith(noContext)) {
                return "a warning that is not about the calling thread: " + w;
            }
        }
        // Eight threads made some 7,000 refused calls: said once each, then counted.
        if (warnings.size() > 60) {
            return warnings.size() + " warnings: repeated refusals were not counted\n" + tail(all);
        }
        return null;
    }

    private static String noAssets() {
        String path = "/no/such/asset/folder/" + "a".repeat(10_000_000);
        SalonNative.load(SalonNative.libraryFile(), path);
        SalonNative.nativeInit(768, 1024);
        for (int i = 0; i < 120; i++) {
            SalonNative.nativeRender(FRAME);
        }
        SalonNative.nativeKeyBack();
        List<String> warnings = texts(SalonNative.events(), "warning");
        String[][] expected = {
            {"JNI_OnLoad: SalonNative.assetDir() gave no asset folder (\"/no/such/asset/folder/aaa", "is not a folder"},
            {"nativeInit(768, 1024) ignored: there is no game", "(10000022 bytes)"},
            {"nativeRender ignored: there is no game", "is not a folder)"},
            {"nativeRender ignored: there is no game", "(10 times so far)"},
            {"nativeRender ignored: there is no game", "(100 times so far)"},
            {"nativeKeyBack ignored: there is no game", "is not a folder"},
        };
        if (warnings.size() != expected.length) {
            return warnings.size() + " warnings, not " + expected.length + ":\n  " + String.join("\n  ", cut(warnings));
        }
        for (int i = 0; i < expected.length; i++) {
            String w = warnings.get(i);
            if (!w.startsWith(expected[i][0]) || !w.contains(expected[i][1]) || w.length() > 600) {
                return "warning " + (i + 1) + " is not \"" + expected[i][0] + " ... " + expected[i][1]
                        + "\" of at most 600 characters: " + cut(List.of(w)).get(0);
            }
        }
        return null;
    }

    private static String fullTrace(String assets) {
        SalonNative.load(SalonNative.libraryFile(), new File(assets).getAbsolutePath());
        if (!SalonNative.nativeTrace("/dev/full")) {
            return "a trace to /dev/full was refused before anything was written\n" + tail(SalonNative.events());
        }
        SalonNative.nativeInit(768, 1024);
        for (int i = 0; i < 120; i++) {
            SalonNative.nativeRender(FRAME);
        }
        SalonNative.nativeOnPause();
        SalonNative.nativeOnResume();
        List<Event> all = SalonNative.events();
        List<String> stopped = texts(all, "warning").stream().filter(w -> w.contains("trace")).toList();
        String said = "cannot write the trace \"/dev/full\": No space left on device; the trace stops there";
        if (!stopped.equals(List.of(said))) {
            return "the trace that cannot be written was said " + stopped + ", not once as \"" + said + "\"";
        }
        List<String> sounds = texts(all, "audio");
        if (!sounds.contains(MUSIC) || !sounds.contains("music_pause") || !sounds.contains("music_resume")) {
            return "the game did not play on without its trace\n" + tail(all);
        }
        return null;
    }

    private static List<String> cut(List<String> texts) {
        List<String> out = new ArrayList<>();
        for (String t : texts) {
            out.add(t.length() > 300 ? t.substring(0, 300) + "... (" + t.length() + " characters)" : t);
        }
        return out;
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

    private static String tail(List<Event> events) {
        StringBuilder out = new StringBuilder("  last callbacks:");
        for (Event e : events.subList(Math.max(0, events.size() - 20), events.size())) {
            out.append("\n    ").append(cut(List.of(e.toString())).get(0));
        }
        return out.toString();
    }
}
