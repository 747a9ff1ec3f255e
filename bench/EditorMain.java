// The editor through the launcher, whose main receives null: its own main
// with the arguments its script is given in the benchmark; with
// -Dbench.watch=yes it ends at its first window by itself (the training
// start, which runs no agent).
public class EditorMain {
    public static void main(String[] ignored) {
        if ("yes".equals(System.getProperty("bench.watch")))
            FirstWindow.watch();
        org.gjt.sp.jedit.jEdit.main(new String[] {"-nosplash", "-noserver", "-nosettings"});
    }
}
