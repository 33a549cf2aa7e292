import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

/**
 * Debugs one run of the pupil's program for the editor through the JDK's Java Debug Interface.
 * The conversation with the editor is described in PROTOCOL.md beside this file.
 *
 * <p>This class touches nothing of {@code jdk.jdi}: a JDK without that module gets a Russian
 * message naming it instead of a class loading error.
 */
public final class VarmoDebug {
    private VarmoDebug() {}

    /** One JSON object per line on standard output, whole lines only, in UTF-8. */
    static final PrintStream OUT =
            new PrintStream(new FileOutputStream(FileDescriptor.out), false, StandardCharsets.UTF_8);

    static void emit(String json) {
        synchronized (OUT) {
            OUT.print(json);
            OUT.print('\n');
            OUT.flush();
        }
    }

    public static void main(String[] args) throws Exception {
        String classes = null;
        String source = null;
        for (int i = 0; i + 1 < args.length; i += 2) {
            if (args[i].equals("--classes")) {
                classes = args[i + 1];
            } else if (args[i].equals("--source")) {
                source = args[i + 1];
            }
        }
        if (classes == null || source == null) {
            emit(new Json().put("event", "error")
                         .put("message", "Отладчик запущен без папки классов или имени исходного файла")
                         .end());
            System.exit(2);
        }
        if (ModuleLayer.boot().findModule("jdk.jdi").isEmpty()) {
            String home = System.getProperty("java.home", "");
            emit(new Json().put("event", "error")
                         .put("message", "В выбранном JDK нет модуля jdk.jdi (интерфейса отладки Java): " + home)
                         .end());
            System.exit(3);
        }
        // Loaded only now, so that the check above runs before any class of jdk.jdi is needed.
        Class.forName("DebugSession")
                .getMethod("run", String.class, String.class)
                .invoke(null, classes, source);
    }
}
