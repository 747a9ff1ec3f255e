// An agent that ends the program when its first window shows: a start is
// timed to its first window, the same way through the editor's own script
// and through the launcher. It looks only once the toolkit's event thread
// runs, so that it loads nothing of the toolkit itself. The training start
// that makes the archive calls watch() from the adapter instead: HotSpot
// runs no agent while it writes an archive.
public class FirstWindow {
    public static void premain(String ignored) {
        watch();
    }

    public static void watch() {
        Thread watcher = new Thread(() -> {
            for (;;) {
                try {
                    Thread.sleep(5);
                } catch (InterruptedException e) {
                    return;
                }
                if (!eventThreadRuns())
                    continue;
                for (java.awt.Window window : java.awt.Window.getWindows()) {
                    if (window.isShowing())
                        System.exit(0);
                }
            }
        }, "first-window");
        watcher.setDaemon(true);
        watcher.start();
    }

    static boolean eventThreadRuns() {
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().startsWith("AWT-EventQueue"))
                return true;
        }
        return false;
    }
}
