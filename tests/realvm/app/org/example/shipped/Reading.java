package org.example.shipped;

import java.io.FileInputStream;
import java.io.IOException;

// Reads input.txt from the current directory, by a relative name, and
// records what it read and where it ran into reading.txt beside it.
public class Reading {
    public static void main(String[] args) throws IOException {
        byte[] buffer = new byte[256];
        int length;
        try (FileInputStream in = new FileInputStream("input.txt")) {
            length = in.read(buffer);
        }
        Record.line("reading.txt", "read: " + new String(buffer, 0, Math.max(length, 0), "ISO-8859-1"));
        Record.line("reading.txt", "user.dir: " + System.getProperty("user.dir"));
    }
}
