package org.example.shipped;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

// Reports how it was started into report.txt, a relative name, so the file
// lands in whatever the current directory is: the argument main received,
// user.dir, and every system property whose name starts with "t.", sorted.
// Then it prints one marker without a line end to standard output.
public class Report {
    public static void main(String[] args) {
        Record.line("report.txt", "main argument: " + (args == null ? "null" : "array of " + args.length));
        Record.line("report.txt", "user.dir: " + System.getProperty("user.dir"));
        List<String> names = new ArrayList<>();
        for (String name : System.getProperties().stringPropertyNames()) {
            if (name.startsWith("t."))
                names.add(name);
        }
        Collections.sort(names);
        for (String name : names)
            Record.line("report.txt", name + "=[" + System.getProperty(name) + "]");
        System.out.print("[report written]");
        System.out.flush();
    }
}
