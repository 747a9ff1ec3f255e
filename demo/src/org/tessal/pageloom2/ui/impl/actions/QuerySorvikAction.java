package org.tessal.pageloom2.ui.impl.actions;

// The dictionary action of the Windows demo: its native method lives in the
// bridge library beside the launcher.
public final class QuerySorvikAction {
    static {
        System.loadLibrary("pageloom2_win32");
    }

    private QuerySorvikAction() {
    }

    public static native int win32QuerySorvik(byte[] program, byte[] word);
}
