package org.example.shipped;

import java.util.ArrayList;
import java.util.List;
import org.tessal.pageloom2.ui.impl.actions.QuerySorvikAction;

// The application of a typical use: main opens its "window" (a non-daemon
// thread) and returns; the window's thread asks the dictionary named by
// road.dictionary to look words up, writes what each query handed back to
// road.txt, and ends, which ends the application.
//   road.words    the words to query one after the other, comma-separated;
//                 "LONG" stands for a word of 300 bytes
//   road.threads  then this many threads at once (default none), each
//                 querying road.each words "t<thread>-<n>"
public class RoadApp {
    public static void main(String[] args) {
        Thread window = new Thread(RoadApp::useTheApplication, "window");
        window.setDaemon(false);
        window.start();
    }

    static void useTheApplication() {
        final byte[] dictionary = bytes(System.getProperty("road.dictionary"));
        for (String word : System.getProperty("road.words", "").split(",")) {
            if (word.isEmpty())
                continue;
            String asked = word.equals("LONG") ? repeat('w', 300) : word;
            Record.line("road.txt", word + " " + QuerySorvikAction.win32QuerySorvik(dictionary, bytes(asked)));
        }
        int threads = Integer.parseInt(System.getProperty("road.threads", "0"));
        final int each = Integer.parseInt(System.getProperty("road.each", "0"));
        final int[][] results = new int[threads][each];
        List<Thread> started = new ArrayList<>();
        for (int t = 0; t < threads; ++t) {
            final int thread = t;
            Thread querying = new Thread(() -> {
                for (int n = 0; n < each; ++n)
                    results[thread][n] = QuerySorvikAction.win32QuerySorvik(dictionary, bytes("t" + thread + "-" + n));
            });
            querying.start();
            started.add(querying);
        }
        for (Thread querying : started) {
            try {
                querying.join();
            } catch (InterruptedException e) {
                throw new RuntimeException(e);
            }
        }
        // One line per distinct value handed back, in order of first appearance.
        List<Integer> values = new ArrayList<>();
        List<Integer> counts = new ArrayList<>();
        for (int[] row : results) {
            for (int value : row) {
                int at = values.indexOf(value);
                if (at < 0) {
                    values.add(value);
                    counts.add(1);
                } else {
                    counts.set(at, counts.get(at) + 1);
                }
            }
        }
        for (int i = 0; i < values.size(); ++i)
            Record.line("road.txt", "threads: " + counts.get(i) + " queries handed back " + values.get(i));
    }

    static String repeat(char c, int count) {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < count; ++i)
            text.append(c);
        return text.toString();
    }

    static byte[] bytes(String text) {
        try {
            return text.getBytes("ISO-8859-1");
        } catch (java.io.UnsupportedEncodingException e) {
            throw new RuntimeException(e);
        }
    }
}
