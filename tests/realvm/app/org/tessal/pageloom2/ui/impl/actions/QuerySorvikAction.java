package org.tessal.pageloom2.ui.impl.actions;

// The application's dictionary action: its native method lives in the
// bridge library beside the launcher, loaded on first use.
public final class QuerySorvikAction {
    static {
        System.loadLibrary("pageloom2_win32");
    }

    private QuerySorvikAction() {
    }

    public static native int win32QuerySorvik(byte[] program, byte[] word);
}
