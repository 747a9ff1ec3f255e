package org.example.shipped;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;

// Opens the document a file association hands over as -Dfile="PATH": the
// quotes reach the value and are removed here. Records the value as it came
// and what it read into opening.txt.
public class Opening {
    public static void main(String[] args) throws IOException {
        String file = System.getProperty("file");
        Record.line("opening.txt", "file=[" + file + "]");
        if (file == null)
            return;
        if (file.length() >= 2 && file.startsWith("\"") && file.endsWith("\""))
            file = file.substring(1, file.length() - 1);
        if (!new File(file).isFile()) {
            Record.line("opening.txt", "not found: " + file);
            return;
        }
        byte[] buffer = new byte[256];
        int length;
        try (FileInputStream in = new FileInputStream(file)) {
            length = in.read(buffer);
        }
        Record.line("opening.txt", "read: " + new String(buffer, 0, Math.max(length, 0), "ISO-8859-1"));
    }
}
