package org.example.shipped;

// main returns at once. A non-daemon worker writes a second later; a daemon
// thread would write after five seconds, had the process not ended before.
public class Lingering {
    public static void main(String[] args) {
        Thread daemon = new Thread(() -> {
            pause(5000);
            Record.line("lingering.txt", "daemon woke");
        });
        daemon.setDaemon(true);
        daemon.start();
        Thread worker = new Thread(() -> {
            pause(1000);
            Record.line("lingering.txt", "worker finished");
        });
        worker.setDaemon(false);
        worker.start();
        Record.line("lingering.txt", "main returned");
    }

    static void pause(long milliseconds) {
        try {
            Thread.sleep(milliseconds);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
