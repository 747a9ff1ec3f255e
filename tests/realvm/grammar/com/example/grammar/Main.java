package com.example.grammar;

import java.io.FileWriter;
import java.io.IOException;

// The adapter a team puts in front of a command-line tool: the launcher
// hands main null, so the tool's command line comes from system properties.
// ANTLR 2.7.7 generates the parser of grammar.file into grammar.out, and the
// number of errors lands in grammar-result.txt. With grammar.how=args main
// hands the tool its own argument instead, as the tool's main would take it.
public class Main {
    public static void main(String[] args) throws IOException {
        String out = System.getProperty("grammar.out");
        if ("args".equals(System.getProperty("grammar.how"))) {
            antlr.Tool.main(new String[] {"-o", out, args[0]});
            return;
        }
        int errors = new antlr.Tool().doEverything(
            new String[] {"-o", out, System.getProperty("grammar.file")});
        FileWriter result = new FileWriter("grammar-result.txt");
        result.write("errors: " + errors + "\n");
        result.close();
    }
}
