package org.example.shipped;

// A class the VM finds, without static void main(String[]).
public class NoMain {
    public static void main(String arg) {
        Record.line("nomain.txt", "main(String) called: " + arg);
    }
}
