package org.example.shipped;

import java.io.FileOutputStream;
import java.io.IOException;

// Lines the application leaves for the test, in a file of the current
// directory. A file, not standard output: how a VM ends the lines it prints
// is the VM's own affair, and the tests compare the launcher's bytes exactly.
final class Record {
    private Record() {
    }

    static synchronized void line(String file, String text) {
        try (FileOutputStream out = new FileOutputStream(file, true)) {
            out.write((text + "\n").getBytes("ISO-8859-1"));
        } catch (IOException e) {
            throw new RuntimeException("cannot write " + file, e);
        }
    }
}
