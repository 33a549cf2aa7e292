import java.io.BufferedInputStream;
import java.io.BufferedOutputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.EOFException;
import java.io.File;
import java.io.IOException;
import java.io.OutputStream;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.net.URI;
import java.nio.ByteBuffer;
import java.nio.CharBuffer;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.CoderResult;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.FileSystem;
import java.nio.file.FileSystems;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.IdentifierTree;
import com.sun.source.tree.MemberSelectTree;
import com.sun.source.tree.Tree;
import com.sun.source.util.JavacTask;
import com.sun.source.util.SourcePositions;
import com.sun.source.util.TreePath;
import com.sun.source.util.TreePathScanner;
import com.sun.source.util.Trees;
import javax.tools.Diagnostic;
import javax.tools.DiagnosticListener;
import javax.tools.FileObject;
import javax.tools.ForwardingJavaFileManager;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileManager;
import javax.tools.JavaFileObject;
import javax.tools.SimpleJavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.StandardLocation;
import javax.tools.ToolProvider;

/**
 * Checks Java sources for the editor with the JDK's compiler, in memory, writing no class files.
 *
 * <p>Requests and answers are frames on standard input and output: a 32-bit big-endian length,
 * then one byte for the frame's kind ("C" a check, "M" a completion), then the frame's fields. A
 * string or byte field is a 32-bit length and its bytes (UTF-8 for strings). A request holds: id,
 * source folder, JavaFX folder (empty for none), file name, the text's bytes; a completion also
 * the byte offset where the name being completed begins and whether names in scope are wanted
 * (1) or only members after a dot (0). A check's answer holds: id, the number of diagnostics,
 * and for each one: kind ("E" for an error, "W" for a warning, "N" for a note), line (1-based, 0
 * when the diagnostic has no place), first and last column (1-based, in characters, the last one
 * exclusive), first and last byte offset in the text (the last one exclusive), code, the
 * compiler's message, the number of arguments and each argument as text, and for an error about
 * an unknown name the known name close to it there (empty when there is none). A completion's
 * answer
 * holds: id, the number of entries, and for each one: the name, the text shown, its kind ("M"
 * method, "F" field, "C" class, "V" variable) and a method's number of parameters (-1 for the
 * others). Checks and completions are answered each in their own order, not with each other.
 */
public final class VarmoCheck {
    private static final String ENCODING_ERROR = "compiler.err.illegal.char.for.encoding";

    /** The text of the check, decoded as the compiler decodes a UTF-8 source. */
    static final class Source extends SimpleJavaFileObject {
        final String text;
        /** For each character offset (and the end), the byte offset it starts at. */
        final int[] byteAt;
        /** Byte offsets and lengths of the bytes that are not UTF-8. */
        final List<int[]> badBytes = new ArrayList<>();

        Source(String name, byte[] bytes) {
            super(URI.create("string:///" + name.replace(' ', '_')), JavaFileObject.Kind.SOURCE);
            CharsetDecoder decoder = StandardCharsets.UTF_8.newDecoder()
                    .onMalformedInput(CodingErrorAction.REPORT)
                    .onUnmappableCharacter(CodingErrorAction.REPORT);
            ByteBuffer in = ByteBuffer.wrap(bytes);
            CharBuffer out = CharBuffer.allocate(bytes.length + 1);
            int[] map = new int[bytes.length + 2];
            int chars = 0;
            while (true) {
                int before = in.position();
                int outBefore = out.position();
                CoderResult r = decoder.decode(in, out, true);
                // Give each decoded character the byte offset it came from.
                int pos = before;
                for (int i = outBefore; i < out.position(); ++i) {
                    map[chars++] = pos;
                    char c = out.get(i);
                    if (Character.isHighSurrogate(c)) {
                        map[chars++] = pos;
                        ++i;
                        pos += 4;
                    } else {
                        pos += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
                    }
                }
                if (r.isUnderflow())
                    break;
                // One replacement character for each sequence that is not UTF-8, as the compiler.
                int len = r.length();
                badBytes.add(new int[] {in.position(), len});
                map[chars++] = in.position();
                out.put('\ufffd');
                in.position(in.position() + len);
            }
            decoder.flush(out);
            map[chars] = bytes.length;
            out.flip();
            text = out.toString();
            byteAt = map;
        }

        @Override
        public CharSequence getCharContent(boolean ignoreEncodingErrors) {
            return text;
        }
    }

    /**
     * What the JDK's own modules hold, package by package, as the compiler listed it: the JDK
     * does not change under a running helper, so each package is listed once, not at every
     * check (the listings of the JDK's image took a tenth of a warm check). One per file
     * manager; the class path (the source's folder) is listed anew every time.
     */
    static final class SystemListings {
        private final Map<String, List<JavaFileObject>> listed = new HashMap<>();
        private Set<JavaFileManager.Location> system;

        boolean isSystem(JavaFileManager files, JavaFileManager.Location location)
                throws IOException {
            if (system == null) {
                system = new HashSet<>();
                for (Set<JavaFileManager.Location> module :
                        files.listLocationsForModules(StandardLocation.SYSTEM_MODULES))
                    system.addAll(module);
            }
            return system.contains(location);
        }
    }

    /** Class files and other output go nowhere; the JDK's packages are listed once. */
    static final class NoOutput extends ForwardingJavaFileManager<JavaFileManager> {
        private final SystemListings listings;

        NoOutput(JavaFileManager m, SystemListings listings) {
            super(m);
            this.listings = listings;
        }

        @Override
        public Iterable<JavaFileObject> list(Location location, String packageName,
                Set<JavaFileObject.Kind> kinds, boolean recurse) throws IOException {
            if (!listings.isSystem(fileManager, location))
                return super.list(location, packageName, kinds, recurse);
            String key = location.getName() + '\u0000' + packageName + '\u0000' + kinds + '\u0000'
                    + recurse;
            List<JavaFileObject> found = listings.listed.get(key);
            if (found == null) {
                found = new ArrayList<>();
                for (JavaFileObject f : super.list(location, packageName, kinds, recurse))
                    found.add(f);
                listings.listed.put(key, found);
            }
            return found;
        }

        @Override
        public JavaFileObject getJavaFileForOutput(Location location, String className,
                JavaFileObject.Kind kind, FileObject sibling) {
            return new SimpleJavaFileObject(URI.create("string:///out/" + className.replace('.', '/')
                    + kind.extension), kind) {
                @Override
                public OutputStream openOutputStream() {
                    return OutputStream.nullOutputStream();
                }
            };
        }

        @Override
        public FileObject getFileForOutput(Location location, String packageName,
                String relativeName, FileObject sibling) {
            return new SimpleJavaFileObject(URI.create("string:///out/" + relativeName),
                    JavaFileObject.Kind.OTHER) {
                @Override
                public OutputStream openOutputStream() {
                    return OutputStream.nullOutputStream();
                }
            };
        }
    }

    /** One diagnostic as the answer carries it. */
    static final class Found {
        String kind;
        int line;
        int col;
        int endCol;
        int from;
        int to;
        String code;
        String message;
        List<String> args = new ArrayList<>();
        /** A known name close to the unknown one the error is about, or empty. */
        String suggestion = "";
        /** Character offsets of the diagnostic in the text, -1 when it has no place. */
        long start = -1;
        long end = -1;
    }

    private final JavaCompiler compiler;
    private final StandardJavaFileManager files;
    private final SystemListings listings = new SystemListings();

    VarmoCheck(JavaCompiler compiler) {
        this.compiler = compiler;
        this.files = compiler.getStandardFileManager(null, Locale.ROOT, StandardCharsets.UTF_8);
    }

    /** The arguments of a compiler diagnostic, through the compiler's own classes when open. */
    static List<String> argumentsOf(Diagnostic<?> d) {
        List<String> out = new ArrayList<>();
        try {
            Object inner = d;
            try {
                Field f = d.getClass().getField("d");
                inner = f.get(d);
            } catch (NoSuchFieldException e) {
                // Not wrapped.
            }
            Method m = inner.getClass().getMethod("getArgs");
            Object[] args = (Object[]) m.invoke(inner);
            for (Object a : args)
                out.add(a == null ? "" : argumentText(a));
        } catch (ReflectiveOperationException | RuntimeException e) {
            // The arguments are a help; the message is enough without them.
        }
        return out;
    }

    static String argumentText(Object a) {
        if (a instanceof Iterable) {
            // A list of types: "int, String".
            StringBuilder b = new StringBuilder();
            for (Object item : (Iterable<?>) a) {
                if (b.length() > 0)
                    b.append(", ");
                b.append(item);
            }
            return b.toString();
        }
        String s = a.toString();
        // A nested diagnostic is given by its code, so the editor can word it too.
        try {
            Method code = a.getClass().getMethod("getCode");
            if (a instanceof Diagnostic) {
                StringBuilder b = new StringBuilder("@").append(code.invoke(a)).append('\u001f').append(s);
                for (String inner : argumentsOf((Diagnostic<?>) a))
                    b.append('\u001f').append(inner.replace('\u001f', ' '));
                return b.toString();
            }
        } catch (ReflectiveOperationException | RuntimeException e) {
            // A plain value.
        }
        return s;
    }

    static int lineOf(String text, int at) {
        int line = 1;
        for (int i = 0; i < at && i < text.length(); ++i)
            if (text.charAt(i) == '\n')
                ++line;
        return line;
    }

    static int columnOf(String text, int at) {
        int start = text.lastIndexOf('\n', at - 1) + 1;
        return at - start + 1;
    }

    /** Fills the places of a diagnostic from character offsets; an empty range gets one char. */
    static void place(Found f, Source src, long startPos, long pointPos, long endPos) {
        String t = src.text;
        int n = t.length();
        if (startPos < 0 || startPos > n) {
            f.line = 0;
            return;
        }
        int s = (int) startPos;
        int e = endPos < 0 ? s : (int) Math.min(endPos, n);
        // A range over several lines whose point (where the compiler puts its caret) lies on a
        // later line is marked from the point, on the point's line, as the compiler reports.
        if (pointPos > s && pointPos <= n && t.lastIndexOf('\n', (int) pointPos - 1) >= s) {
            s = (int) pointPos;
            if (e < s)
                e = s;
        }
        if (e <= s) {
            if (s < n && t.charAt(s) != '\n') {
                e = s + 1;
            } else if (s > 0 && t.charAt(s - 1) != '\n') {
                e = s;
                s = s - 1;
            } else {
                e = s;
            }
        }
        // A range over several lines is marked on its first line.
        int nl = t.indexOf('\n', s);
        if (nl >= 0 && nl < e)
            e = Math.max(nl, s + 1 <= nl ? nl : s);
        f.line = lineOf(t, s);
        f.col = columnOf(t, s);
        f.endCol = f.col + (e - s);
        f.from = src.byteAt[s];
        f.to = src.byteAt[e];
    }

    List<Found> check(String folder, String fx, String name, byte[] bytes) {
        Source src = new Source(name, bytes);
        List<Found> found = new ArrayList<>();
        for (int[] bad : src.badBytes) {
            Found f = new Found();
            f.kind = "E";
            StringBuilder hex = new StringBuilder();
            for (int i = 0; i < bad[1]; ++i)
                hex.append(String.format("%02X", bytes[bad[0] + i] & 0xFF));
            f.code = ENCODING_ERROR;
            f.message = "unmappable character (0x" + hex + ") for encoding utf8";
            f.args.add(hex.toString());
            f.args.add("utf8");
            int at = 0;
            while (at < src.text.length() && src.byteAt[at] < bad[0])
                ++at;
            place(f, src, at, at, at + 1);
            found.add(f);
        }

        List<String> options = new ArrayList<>();
        options.add("-proc:none");
        options.add("-implicit:none");
        options.add("-encoding");
        options.add("utf8");
        options.add("-Xlint:none");
        // The file manager is kept from check to check (it caches what it read of the JDK), so
        // both paths are set anew every time.
        try {
            files.setLocationFromPaths(StandardLocation.CLASS_PATH,
                    List.of(Paths.get(folder.isEmpty() ? "." : folder)));
            if (!fx.isEmpty() && new File(fx, "lib").isDirectory()) {
                files.setLocationFromPaths(StandardLocation.MODULE_PATH, List.of(Paths.get(fx, "lib")));
                options.add("--add-modules");
                options.add("ALL-MODULE-PATH");
            } else {
                files.setLocationFromPaths(StandardLocation.MODULE_PATH, List.of());
            }
        } catch (IOException | RuntimeException e) {
            // Without the class path a class beside the source would be marked as missing: no
            // marks at all is better than false ones.
            System.err.println("varmo-check: " + e);
            return new ArrayList<>();
        }
        DiagnosticListener<JavaFileObject> listener = d -> {
            if (d.getSource() != null && d.getSource() != src)
                return;
            Found f = new Found();
            f.kind = d.getKind() == Diagnostic.Kind.ERROR ? "E"
                    : d.getKind() == Diagnostic.Kind.WARNING
                            || d.getKind() == Diagnostic.Kind.MANDATORY_WARNING
                    ? "W"
                    : "N";
            f.code = d.getCode() == null ? "" : d.getCode();
            f.message = d.getMessage(Locale.ROOT);
            f.args = argumentsOf(d);
            if (d.getSource() == null) {
                f.line = 0;
            } else {
                f.start = d.getStartPosition() >= 0 ? d.getStartPosition() : d.getPosition();
                f.end = Math.max(f.start, d.getEndPosition());
                place(f, src, f.start, d.getPosition(), d.getEndPosition());
            }
            found.add(f);
        };
        NoOutput out = new NoOutput(files, listings);
        JavaCompiler.CompilationTask task =
                compiler.getTask(null, out, listener, options, null, List.of(src));
        try {
            if (task instanceof JavacTask) {
                JavacTask javac = (JavacTask) task;
                Iterable<? extends CompilationUnitTree> units = javac.parse();
                javac.analyze();
                for (CompilationUnitTree unit : units)
                    suggest(javac, unit, found);
            } else {
                task.call();
            }
        } catch (IOException | RuntimeException | OutOfMemoryError | StackOverflowError e) {
            // A text too big or too deep for this helper: what was found so far, and the
            // helper lives on for the next check.
            System.err.println("varmo-check: " + e);
        }
        return found;
    }

    /** The errors about a name that is not known, by the argument that holds the name. */
    static final Map<String, Integer> UNKNOWN_NAME = Map.of(
            "compiler.err.cant.resolve", 1,
            "compiler.err.cant.resolve.location", 1,
            "compiler.err.cant.resolve.args", 1,
            "compiler.err.cant.resolve.location.args", 1,
            "compiler.err.doesnt.exist", 0);
    /** At most this many errors of a text get a suggestion: each one looks through a scope. */
    static final int MAX_SUGGESTIONS = 20;

    /**
     * Gives each error about an unknown name the known name closest to it there, when one is
     * close (see `closeName`): for a name after a dot the members of what stands before it,
     * else the names in scope at the place (the classes of java.lang among them). A method is
     * looked for among methods, a class among classes, a variable among variables; a name before
     * a dot (the compiler calls it a variable, or a package it could not find, as in
     * "Systen.out") among classes and variables.
     */
    static void suggest(JavacTask task, CompilationUnitTree unit, List<Found> found) {
        int given = 0;
        for (Found f : found) {
            Integer arg = UNKNOWN_NAME.get(f.code);
            if (arg == null || !"E".equals(f.kind) || f.start < 0 || arg >= f.args.size())
                continue;
            String name = f.args.get(arg);
            if (name.isEmpty() || !Character.isJavaIdentifierStart(name.charAt(0))
                    || !name.chars().allMatch(Character::isJavaIdentifierPart))
                continue;
            if (given++ == MAX_SUGGESTIONS)
                return;
            String kind = f.code.equals("compiler.err.doesnt.exist") ? "" : f.args.get(0);
            try {
                TreePath path = nameAt(unit, Trees.instance(task).getSourcePositions(), name,
                        f.start, f.end);
                if (path == null)
                    continue;
                VarmoMembers.Lister lister = new VarmoMembers.Lister(task, unit, path);
                List<VarmoMembers.Entry> known = path.getLeaf() instanceof MemberSelectTree
                        ? lister.members()
                        : lister.inScope();
                // A name before a dot may also be a class ("math.max" for "Math.max").
                Tree parent = path.getParentPath() == null ? null : path.getParentPath().getLeaf();
                if (parent instanceof MemberSelectTree
                        && ((MemberSelectTree) parent).getExpression() == path.getLeaf())
                    kind = kind.equals("kindname.variable") ? "" : kind;
                List<String> names = new ArrayList<>();
                for (VarmoMembers.Entry e : known)
                    if (kind.equals("kindname.method") ? e.kind.equals("M")
                            : kind.equals("kindname.class") ? e.kind.equals("C")
                            : kind.equals("kindname.variable") ? "VF".contains(e.kind)
                            : !e.kind.equals("M"))
                        names.add(e.name);
                f.suggestion = closeName(name, names);
            } catch (RuntimeException e) {
                // A suggestion is a help; the error stands without it.
            }
        }
    }

    /**
     * The name or member select naming `name` within the diagnostic's range [start, end] (the
     * one that starts first), or null.
     */
    static TreePath nameAt(CompilationUnitTree unit, SourcePositions positions, String name,
            long start, long end) {
        TreePath[] best = new TreePath[1];
        long[] bestStart = {Long.MAX_VALUE};
        new TreePathScanner<Void, Void>() {
            void consider(Tree node) {
                long s = positions.getStartPosition(unit, node);
                long e = positions.getEndPosition(unit, node);
                if (s >= start && s <= end && e >= s && s < bestStart[0]) {
                    bestStart[0] = s;
                    best[0] = getCurrentPath();
                }
            }

            @Override
            public Void visitIdentifier(IdentifierTree node, Void p) {
                if (node.getName().contentEquals(name))
                    consider(node);
                return null;
            }

            @Override
            public Void visitMemberSelect(MemberSelectTree node, Void p) {
                if (node.getIdentifier().contentEquals(name))
                    consider(node);
                return super.visitMemberSelect(node, p);
            }
        }.scan(unit, null);
        return best[0];
    }

    /**
     * The known name closest to `unknown`: the same but for the case of its letters, else the
     * one at the smallest edit distance (insertions, deletions and replacements of a character),
     * if that is at most 2 and smaller than the unknown name's length (a name of one letter is
     * not a typo of another); the first one listed on a tie; empty when none is close.
     */
    static String closeName(String unknown, List<String> known) {
        String best = "";
        int bestDistance = Integer.MAX_VALUE;
        for (String k : known) {
            if (k.equals(unknown))
                continue;
            if (k.equalsIgnoreCase(unknown))
                return k;
            int d = distance(unknown, k, 2);
            if (d <= 2 && d < unknown.length() && d < bestDistance) {
                best = k;
                bestDistance = d;
            }
        }
        return best;
    }

    /** The edit distance of `a` and `b`, or `limit` + 1 when it is larger than `limit`. */
    static int distance(String a, String b, int limit) {
        if (Math.abs(a.length() - b.length()) > limit)
            return limit + 1;
        int[] row = new int[b.length() + 1];
        for (int j = 0; j <= b.length(); ++j)
            row[j] = j;
        for (int i = 1; i <= a.length(); ++i) {
            int diagonal = row[0];
            row[0] = i;
            int least = row[0];
            for (int j = 1; j <= b.length(); ++j) {
                int above = row[j];
                row[j] = Math.min(Math.min(row[j] + 1, row[j - 1] + 1),
                        diagonal + (a.charAt(i - 1) == b.charAt(j - 1) ? 0 : 1));
                diagonal = above;
                least = Math.min(least, row[j]);
            }
            if (least > limit)
                return limit + 1;
        }
        return Math.min(row[b.length()], limit + 1);
    }

    static byte[] readField(DataInputStream in) throws IOException {
        int n = in.readInt();
        if (n < 0 || n > (256 << 20))
            throw new IOException("bad field length " + n);
        byte[] b = new byte[n];
        in.readFully(b);
        return b;
    }

    static void writeString(DataOutputStream out, String s) throws IOException {
        byte[] b = (s == null ? "" : s).getBytes(StandardCharsets.UTF_8);
        out.writeInt(b.length);
        out.write(b);
    }

    /** One request of one kind, read whole from the pipe. */
    static final class Request {
        int id;
        String folder;
        String fx;
        String name;
        byte[] text;
        int at;
        boolean scope;
    }

    /**
     * The request of one kind waiting for its worker: a newer one replaces the older. Checks and
     * completions have a slot and a worker each, so a long check never holds a completion back.
     */
    static final class Slot {
        private Request waiting;

        synchronized void put(Request r) {
            waiting = r;
            notifyAll();
        }

        synchronized Request take() throws InterruptedException {
            while (waiting == null)
                wait();
            Request r = waiting;
            waiting = null;
            return r;
        }
    }

    /** Answers go out whole, one frame at a time, whichever worker has one. */
    static synchronized void send(DataOutputStream stdout, ByteArrayOutputStream frame)
            throws IOException {
        stdout.writeInt(frame.size());
        frame.writeTo(stdout);
        stdout.flush();
    }

    static ByteArrayOutputStream checkAnswer(int id, List<Found> found) throws IOException {
        ByteArrayOutputStream frame = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(frame);
        out.writeByte('C');
        out.writeInt(id);
        out.writeInt(found.size());
        for (Found f : found) {
            writeString(out, f.kind);
            out.writeInt(f.line);
            out.writeInt(f.col);
            out.writeInt(f.endCol);
            out.writeInt(f.from);
            out.writeInt(f.to);
            writeString(out, f.code);
            writeString(out, f.message);
            out.writeInt(f.args.size());
            for (String a : f.args)
                writeString(out, a);
            writeString(out, f.suggestion);
        }
        out.flush();
        return frame;
    }

    static ByteArrayOutputStream memberAnswer(int id, List<VarmoMembers.Entry> entries)
            throws IOException {
        ByteArrayOutputStream frame = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(frame);
        out.writeByte('M');
        out.writeInt(id);
        out.writeInt(entries.size());
        for (VarmoMembers.Entry e : entries) {
            writeString(out, e.name);
            writeString(out, e.shown);
            writeString(out, e.kind);
            out.writeInt(e.parameters);
        }
        out.flush();
        return frame;
    }

    static Thread worker(String name, Slot slot, Answerer answerer) {
        Thread t = new Thread(() -> {
            try {
                while (true)
                    answerer.answer(slot.take());
            } catch (InterruptedException | IOException e) {
                // The editor went away.
                System.exit(0);
            }
        }, name);
        t.setDaemon(true);
        t.start();
        return t;
    }

    interface Answerer {
        void answer(Request r) throws IOException;
    }

    /**
     * A run that loads what checks and completions need, and ends: started with
     * -XX:ArchiveClassesAtExit, it leaves the class-data archive that later helpers start from.
     */
    static void train(VarmoCheck checker, VarmoMembers members) throws IOException {
        // An empty folder of its own: the source's folder is the class path, and what happens to
        // lie in the system's temporary folder (a large source) must not be read.
        java.nio.file.Path dir = java.nio.file.Files.createTempDirectory("varmo-train");
        try {
            trainIn(dir.toString(), checker, members);
        } finally {
            java.nio.file.Files.deleteIfExists(dir);
        }
    }

    static void trainIn(String folder, VarmoCheck checker, VarmoMembers members) {
        // A pupil's program as a lesson has them, with the mistakes pupils make: the compiler's
        // whole way through it (attribution, flow, the diagnostics and their wording, the name
        // offered for a misspelt one), then a syntax error, then the member lists.
        String source = "import java.util.*;\n"
                + "\n"
                + "public class Train {\n"
                + "    interface Shape { double area(); }\n"
                + "\n"
                + "    static class Pupil implements Comparable<Pupil> {\n"
                + "        private final String name;\n"
                + "        private int mark;\n"
                + "\n"
                + "        Pupil(String name, int mark) {\n"
                + "            this.name = name;\n"
                + "            this.mark = mark;\n"
                + "        }\n"
                + "\n"
                + "        String getName() { return name; }\n"
                + "\n"
                + "        @Override\n"
                + "        public int compareTo(Pupil other) { return Integer.compare(mark, other.mark); }\n"
                + "\n"
                + "        @Override\n"
                + "        public String toString() { return String.format(\"%s: %d\", name, mark); }\n"
                + "    }\n"
                + "\n"
                + "    enum Day { MONDAY, TUESDAY }\n"
                + "\n"
                + "    static int sum(int[] a) {\n"
                + "        int total = 0;\n"
                + "        for (int x : a) total += x;\n"
                + "        return total;\n"
                + "    }\n"
                + "\n"
                + "    static double average(List<Integer> values) {\n"
                + "        if (values.isEmpty()) return 0;\n"
                + "        return values.stream().mapToInt(Integer::intValue).average().orElse(0);\n"
                + "    }\n"
                + "\n"
                + "    public static void main(String[] args) throws Exception {\n"
                + "        Scanner in = new Scanner(System.in);\n"
                + "        int n = in.nextInt();\n"
                + "        int[] a = new int[n];\n"
                + "        for (int i = 0; i < a.length; i++) a[i] = Math.max(i, 2) * (int) Math.sqrt(i);\n"
                + "        List<String> words = new ArrayList<>();\n"
                + "        Map<String, Integer> counts = new HashMap<>();\n"
                + "        StringBuilder sb = new StringBuilder();\n"
                + "        String line = in.nextLine().trim();\n"
                + "        for (String w : line.split(\" \")) {\n"
                + "            words.add(w.toLowerCase());\n"
                + "            counts.put(w, counts.getOrDefault(w, 0) + 1);\n"
                + "            sb.append(w.charAt(0)).append(w.substring(1));\n"
                + "        }\n"
                + "        Collections.sort(words);\n"
                + "        List<Pupil> pupils = new ArrayList<>(List.of(new Pupil(\"a\", 5)));\n"
                + "        pupils.sort(Comparator.comparing(Pupil::getName));\n"
                + "        Runnable r = () -> words.add(\"a\" + 1);\n"
                + "        Shape s = () -> 1.0;\n"
                + "        Random random = new Random();\n"
                + "        int k = random.nextInt(10);\n"
                + "        switch (k) {\n"
                + "            case 1: System.out.println(\"one\"); break;\n"
                + "            default: System.out.printf(\"%d%n\", k);\n"
                + "        }\n"
                + "        Day d = Day.MONDAY;\n"
                + "        String kind = k > 5 ? \"big\" : \"small\";\n"
                + "        try {\n"
                + "            int v = Integer.parseInt(line);\n"
                + "            System.out.println(v / k + sum(a) + average(List.of(1, 2)));\n"
                + "        } catch (NumberFormatException | ArithmeticException e) {\n"
                + "            System.out.println(e.getMessage());\n"
                + "        }\n"
                + "        while (n > 0) { n--; }\n"
                + "        System.out.println(words.size() + s.area() + kind + d + sb);\n"
                + "        int unset;\n"
                + "        System.out.println(unset);\n"
                + "    }\n"
                + "\n"
                + "    static int broken(int x) {\n"
                + "        if (x > 0) return 1;\n"
                + "    }\n"
                + "}\n";
        // The mistakes the compiler finds in attribution (which then ends the check), those
        // its flow analysis finds in the text without them, and a statement being typed.
        String wrong = source.replace("        while (n > 0) { n--; }\n",
                "        while (n > 0) { n--; }\n        String t = 1;\n"
                        + "        Systen.out.println(t + cuont);\n");
        String typing = source.replace("        while (n > 0) { n--; }\n",
                "        while (n > 0) { n--; }\n        System.out.\n");
        byte[] bytes = source.getBytes(StandardCharsets.UTF_8);
        byte[] typed = typing.getBytes(StandardCharsets.UTF_8);
        checker.check(folder, "", "Train.java", wrong.getBytes(StandardCharsets.UTF_8));
        checker.check(folder, "", "Train.java", bytes);
        checker.check(folder, "", "Train.java", typed);
        members.complete(folder, "", "Train.java", typed, typing.indexOf("System.out.\n") + 11,
                false);
        members.complete(folder, "", "Train.java", bytes, source.indexOf("words.size") + 6, false);
        members.complete(folder, "", "Train.java", bytes, source.indexOf("sb.append"), true);
    }

    /**
     * Where the machine has more than two cores, a thread of its own reads what every check
     * reads first of the JDK's image (the modules' descriptions, the packages of java.lang,
     * java.util and java.io) and checks a small sample while the first request is worked on: the
     * classes both need are loaded and set up, and the methods both run are compiled, by
     * whichever comes first, so the first answer comes sooner. On a machine of two cores the
     * check and the compiler's thread already fill them.
     */
    static void warmUp(JavaCompiler compiler) {
        if (Runtime.getRuntime().availableProcessors() <= 2)
            return;
        Thread t = new Thread(() -> {
            String sample = "import java.util.*;\n"
                    + "public class Warm {\n"
                    + "    static int f(int x) {\n"
                    + "        List<Integer> list = new ArrayList<>();\n"
                    + "        for (int i = 0; i < x; i++) list.add(i * 2);\n"
                    + "        return list.size() + String.valueOf(x).length();\n"
                    + "    }\n"
                    + "    public static void main(String[] args) {\n"
                    + "        System.out.println(f(3) + Math.max(1, 2));\n"
                    + "        int y = \"s\";\n"
                    + "    }\n"
                    + "}\n";
            try {
                FileSystem image = FileSystems.getFileSystem(URI.create("jrt:/"));
                try (DirectoryStream<Path> modules =
                        Files.newDirectoryStream(image.getPath("/modules"))) {
                    for (Path module : modules) {
                        Path descriptor = module.resolve("module-info.class");
                        if (Files.exists(descriptor))
                            Files.readAllBytes(descriptor);
                    }
                }
                for (String pkg : new String[] {"lang", "util", "io", "lang/invoke",
                             "lang/annotation", "lang/constant"}) {
                    try (DirectoryStream<Path> files = Files.newDirectoryStream(
                                 image.getPath("/modules/java.base/java/" + pkg))) {
                        for (Path f : files)
                            f.getFileName();
                    }
                }
            } catch (IOException | RuntimeException e) {
                // An image laid out otherwise: the sample still warms the rest.
            }
            try {
                // In the folder the helper runs in, which the first check reads too.
                new VarmoCheck(compiler).check("", "", "Warm.java",
                        sample.getBytes(StandardCharsets.UTF_8));
            } catch (RuntimeException e) {
                // Only a head start: the requests are answered all the same.
            }
        }, "warm-up");
        t.setDaemon(true);
        t.start();
    }

    public static void main(String[] args) throws IOException {
        JavaCompiler compiler = ToolProvider.getSystemJavaCompiler();
        if (compiler == null) {
            System.err.println("varmo-check: this Java has no compiler (a JRE, not a JDK)");
            System.exit(3);
        }
        VarmoCheck checker = new VarmoCheck(compiler);
        VarmoMembers members = new VarmoMembers(compiler);
        if (args.length == 1 && args[0].equals("--train")) {
            train(checker, members);
            return;
        }
        warmUp(compiler);
        DataInputStream in = new DataInputStream(new BufferedInputStream(System.in, 1 << 16));
        DataOutputStream stdout =
                new DataOutputStream(new BufferedOutputStream(System.out, 1 << 16));
        Slot checks = new Slot();
        Slot completions = new Slot();
        // A completion runs beside a check; only when both do not fit in memory together (a
        // huge text) does it wait for the check and try again.
        Object checking = new Object();
        worker("check", checks, r -> {
            List<Found> found;
            synchronized (checking) {
                found = checker.check(r.folder, r.fx, r.name, r.text);
            }
            send(stdout, checkAnswer(r.id, found));
        });
        worker("members", completions, r -> {
            List<VarmoMembers.Entry> entries;
            try {
                entries = members.complete(r.folder, r.fx, r.name, r.text, r.at, r.scope);
            } catch (OutOfMemoryError e) {
                entries = null;
            }
            if (entries == null) {
                synchronized (checking) {
                    try {
                        entries = members.complete(r.folder, r.fx, r.name, r.text, r.at, r.scope);
                    } catch (OutOfMemoryError e) {
                        System.err.println("varmo-check: " + e);
                        entries = new ArrayList<>();
                    }
                }
            }
            send(stdout, memberAnswer(r.id, entries));
        });
        while (true) {
            int length;
            try {
                length = in.readInt();
            } catch (EOFException e) {
                return;
            }
            if (length < 0)
                return;
            int kind = in.readUnsignedByte();
            Request r = new Request();
            r.id = in.readInt();
            r.folder = new String(readField(in), StandardCharsets.UTF_8);
            r.fx = new String(readField(in), StandardCharsets.UTF_8);
            r.name = new String(readField(in), StandardCharsets.UTF_8);
            r.text = readField(in);
            if (kind == 'M') {
                r.at = in.readInt();
                r.scope = in.readInt() != 0;
                completions.put(r);
            } else if (kind == 'C') {
                checks.put(r);
            } else {
                throw new IOException("unknown request kind " + kind);
            }
        }
    }
}
