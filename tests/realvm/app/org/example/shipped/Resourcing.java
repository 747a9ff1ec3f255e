package org.example.shipped;

import java.io.IOException;
import java.io.InputStream;

// Reads its own class file as a resource of the class path, as an
// application reads its icons and texts, and records how far it got in
// resourcing.txt. An IOException ends main, as it would the application's.
public class Resourcing {
    public static void main(String[] args) throws IOException {
        Record.line("resourcing.txt", "main ran");
        try (InputStream in = Resourcing.class.getResourceAsStream("Resourcing.class")) {
            Record.line("resourcing.txt", in == null ? "resource: none" : "resource: first byte " + in.read());
        }
    }
}
