// The scripting language's shell through the launcher, whose main receives
// null: the script comes from a system property, then the shell's own main
// runs it.
public class ScriptMain {
    public static void main(String[] ignored) {
        org.mozilla.javascript.tools.shell.Main.main(
            new String[] {System.getProperty("bench.script", "bench.js")});
    }
}
