// The benchmark's main class: main returns at once, so a launch measures only
// what it takes to bring a VM up, find the class and shut the VM down.
public class BenchMain {
    public static void main(String[] args) {
    }
}
