package org.example.shipped;

// Ends the VM with the status named by the property exit.status, from a
// thread of its own while main waits, as an application's quit action would.
public class Exiting {
    public static void main(String[] args) throws InterruptedException {
        final int status = Integer.parseInt(System.getProperty("exit.status"));
        Thread quit = new Thread(() -> System.exit(status));
        quit.start();
        quit.join();
        Record.line("exiting.txt", "still running after System.exit");
    }
}
