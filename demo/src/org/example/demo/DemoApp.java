package org.example.demo;

import java.lang.management.ManagementFactory;

// A tiny application that reports how it was started, to show that it runs
// inside the launcher's own process.
public class DemoApp {
    public static void main(String[] args) {
        ProcessHandle self = ProcessHandle.current();
        line("main class", DemoApp.class.getName());
        line("main's argument", args == null ? "null" : "an array of " + args.length);
        line("VM options", ManagementFactory.getRuntimeMXBean().getInputArguments().toString());
        line("class path", System.getProperty("java.class.path"));
        line("greeting", System.getProperty("demo.greeting", "(none)"));
        line("current directory", System.getProperty("user.dir"));
        line("process id", Long.toString(self.pid()));
        line("process program", self.info().command().orElse("(unknown)"));
        line("VM from", System.getProperty("java.home") + " (" + System.getProperty("java.vm.name") + ")");
    }

    private static void line(String what, String value) {
        System.out.printf("  %-18s %s%n", what + ":", value);
    }
}
