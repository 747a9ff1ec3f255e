package org.example.shipped;

// Recurses as deep as the property depth says, on main's own thread, and
// lets a StackOverflowError leave main.
public class Overflowing {
    public static void main(String[] args) {
        Record.line("overflowing.txt", "reached " + down(Integer.parseInt(System.getProperty("depth"))));
    }

    static int down(int depth) {
        return depth == 0 ? 0 : 1 + down(depth - 1);
    }
}
