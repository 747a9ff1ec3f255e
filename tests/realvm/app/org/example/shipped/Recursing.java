package org.example.shipped;

// Recurses as deep as the property depth says, on main's own thread, and
// records whether it got there or ran out of stack.
public class Recursing {
    public static void main(String[] args) {
        int depth = Integer.parseInt(System.getProperty("depth"));
        try {
            Record.line("recursing.txt", "reached " + down(depth));
        } catch (StackOverflowError e) {
            Record.line("recursing.txt", "StackOverflowError");
        }
    }

    static int down(int depth) {
        return depth == 0 ? 0 : 1 + down(depth - 1);
    }
}
