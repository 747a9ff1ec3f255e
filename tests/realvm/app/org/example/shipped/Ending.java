package org.example.shipped;

// Ways for main to end, chosen by the property end.how, each leaving its
// lines in ending.txt:
//   throw     throws an IllegalStateException
//   handler   installs a default uncaught-exception handler, then throws
//   handler-throws  installs a handler that itself throws, then throws
//   worker    starts a non-daemon thread that writes a second later, then throws
//   exit      System.exit(7) from main itself
//   return    returns
public class Ending {
    public static void main(String[] args) {
        // The VM names its main thread as it likes (this one leaves it null).
        final Thread mainThread = Thread.currentThread();
        String how = System.getProperty("end.how");
        if (how.equals("handler")) {
            Thread.setDefaultUncaughtExceptionHandler((thread, thrown) ->
                Record.line("ending.txt", "own handler: "
                    + (thread == mainThread ? "main's thread" : "another thread") + " " + thrown));
        } else if (how.equals("handler-throws")) {
            Thread.currentThread().setUncaughtExceptionHandler((thread, thrown) -> {
                throw new IllegalStateException("from handler");
            });
        } else if (how.equals("worker")) {
            Thread worker = new Thread(() -> {
                Lingering.pause(1000);
                Record.line("ending.txt", "worker finished");
            });
            worker.start();
        } else if (how.equals("exit")) {
            System.exit(7);
        } else if (how.equals("return")) {
            Record.line("ending.txt", "main returned");
            return;
        }
        Record.line("ending.txt", "main throws");
        throw new IllegalStateException("config file missing");
    }
}
