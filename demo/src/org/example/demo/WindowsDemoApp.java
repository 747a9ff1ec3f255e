package org.example.demo;

import org.tessal.pageloom2.ui.impl.actions.QuerySorvikAction;

// The Windows demo: reports how it was started, then, on a thread of its own
// (the application's "window"), asks the dictionary to look a word up.
// main returns first; the launcher waits for that thread to end.
public class WindowsDemoApp {
    public static void main(String[] args) {
        line("main class", WindowsDemoApp.class.getName());
        line("main's argument", args == null ? "null" : "an array of " + args.length);
        line("greeting", System.getProperty("demo.greeting", "(none)"));
        line("current directory", System.getProperty("user.dir"));
        line("VM", System.getProperty("os.name") + " " + System.getProperty("os.arch"));
        Thread window = new Thread(() -> {
            String word = System.getProperty("demo.word");
            int handedBack = QuerySorvikAction.win32QuerySorvik(
                    System.getProperty("demo.dictionary").getBytes(), word.getBytes());
            line("looked up", word + ": the bridge handed back " + handedBack);
            line("window thread", "ends; the launcher exits now");
        }, "window");
        window.start();
        line("main", "returns");
    }

    private static void line(String what, String value) {
        StringBuilder text = new StringBuilder("  ").append(what).append(':');
        while (text.length() < 21)
            text.append(' ');
        System.out.println(text.append(value));
    }
}
