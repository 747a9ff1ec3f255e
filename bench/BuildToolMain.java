// The build tool's main through the launcher, whose main receives null: the
// build file comes from a system property, then the tool's own main runs.
public class BuildToolMain {
    public static void main(String[] ignored) {
        org.apache.tools.ant.Main.main(
            new String[] {"-f", System.getProperty("bench.buildfile", "build.xml")});
    }
}
