import com.sun.source.tree.BlockTree;
import com.sun.source.tree.ClassTree;
import com.sun.source.tree.CompilationUnitTree;
import com.sun.source.tree.ErroneousTree;
import com.sun.source.tree.ExpressionTree;
import com.sun.source.tree.IdentifierTree;
import com.sun.source.tree.ImportTree;
import com.sun.source.tree.MemberSelectTree;
import com.sun.source.tree.MethodTree;
import com.sun.source.tree.Scope;
import com.sun.source.tree.Tree;
import com.sun.source.tree.VariableTree;
import com.sun.source.util.JavacTask;
import com.sun.source.util.SourcePositions;
import com.sun.source.util.TreePath;
import com.sun.source.util.TreePathScanner;
import com.sun.source.util.TreeScanner;
import com.sun.source.util.Trees;
import java.io.File;
import java.io.IOException;
import java.net.URI;
import java.nio.charset.StandardCharsets;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Set;
import javax.lang.model.element.Element;
import javax.lang.model.element.ElementKind;
import javax.lang.model.element.ExecutableElement;
import javax.lang.model.element.Modifier;
import javax.lang.model.element.NestingKind;
import javax.lang.model.element.PackageElement;
import javax.lang.model.element.TypeElement;
import javax.lang.model.element.VariableElement;
import javax.lang.model.type.ArrayType;
import javax.lang.model.type.DeclaredType;
import javax.lang.model.type.ExecutableType;
import javax.lang.model.type.TypeKind;
import javax.lang.model.type.TypeMirror;
import javax.lang.model.type.TypeVariable;
import javax.lang.model.type.WildcardType;
import javax.lang.model.util.Elements;
import javax.lang.model.util.Types;
import javax.tools.JavaCompiler;
import javax.tools.JavaFileObject;
import javax.tools.SimpleJavaFileObject;
import javax.tools.StandardJavaFileManager;
import javax.tools.StandardLocation;

/**
 * Completion for the editor: the members of what stands before a dot, or the names in scope at
 * a place of the text, found by the compiler's attribution.
 *
 * <p>The text is usually broken where the pupil types (the statement ends at the dot), so a name
 * is put after the dot, in memory only, and the expression is ended right after it: what follows
 * the place (the next statement, the rest of an argument list, a comment) never continues it,
 * so the answer depends only on what stands before. The compiler's error recovery does the
 * rest. The bodies of the methods that do not hold the place are blanked (their characters
 * become blanks, so every offset stays), which keeps a big file quick to attribute.
 */
final class VarmoMembers {
    /** The name that stands in for the one being completed. */
    static final String PROBE = "__varmo_probe__";
    static final int MAX_ENTRIES = 3000;

    /** One entry of the list: the name inserted, the text shown, its kind and its arguments. */
    static final class Entry {
        String name;
        String shown;
        /** "M" method, "F" field, "C" class or interface, "V" local variable, "P" package. */
        String kind;
        /** For a method, its number of parameters; -1 for everything else. */
        int parameters = -1;
    }

    static final class Text extends SimpleJavaFileObject {
        final String text;

        Text(String name, String text) {
            super(URI.create("string:///" + name.replace(' ', '_')), JavaFileObject.Kind.SOURCE);
            this.text = text;
        }

        @Override
        public CharSequence getCharContent(boolean ignoreEncodingErrors) {
            return text;
        }
    }

    private final JavaCompiler compiler;
    private final StandardJavaFileManager files;
    private final VarmoCheck.SystemListings listings = new VarmoCheck.SystemListings();

    VarmoMembers(JavaCompiler compiler) {
        this.compiler = compiler;
        this.files = compiler.getStandardFileManager(null, Locale.ROOT, StandardCharsets.UTF_8);
    }

    /** The character offset of a byte offset of the text (the first character at or after it). */
    static int charAt(VarmoCheck.Source src, int byteOffset) {
        int lo = 0;
        int hi = src.text.length();
        while (lo < hi) {
            int mid = (lo + hi) >>> 1;
            if (src.byteAt[mid] < byteOffset)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    static boolean isNameChar(char c) {
        return Character.isJavaIdentifierPart(c) && c != '\u001a';
    }

    /**
     * The entries for the place `atByte` of the text, where the name being completed begins.
     * After a dot: the members of the expression before it. Elsewhere, when `scope` is set: the
     * names in scope there. Empty when there is nothing to offer. Throws OutOfMemoryError
     * when a check of a big text beside it leaves too little memory: the caller tries again
     * after that check.
     */
    List<Entry> complete(String folder, String fx, String name, byte[] bytes, int atByte,
            boolean scope) {
        VarmoCheck.Source src = new VarmoCheck.Source(name, bytes);
        String text = src.text;
        int at = charAt(src, Math.max(0, atByte));
        if (at > text.length())
            return new ArrayList<>();
        int before = at - 1;
        while (before >= 0 && Character.isWhitespace(text.charAt(before)))
            --before;
        boolean member = before >= 0 && text.charAt(before) == '.';
        if (!member && !scope)
            return new ArrayList<>();
        // The name being completed is replaced as a whole by the stand-in.
        int end = at;
        while (end < text.length() && isNameChar(text.charAt(end)))
            ++end;
        String rest = text.substring(end);
        String probe = text.substring(0, at) + PROBE + ending(text, at) + rest;

        List<String> options = new ArrayList<>();
        options.add("-proc:none");
        options.add("-implicit:none");
        options.add("-Xlint:none");
        // Attribute also when the text has syntax errors: that is the usual case here.
        options.add("-XDshould-stop.ifError=FLOW");
        try {
            files.setLocationFromPaths(StandardLocation.CLASS_PATH,
                    List.of(Paths.get(folder.isEmpty() ? "." : folder)));
            if (!fx.isEmpty() && new File(fx, "lib").isDirectory()) {
                files.setLocationFromPaths(StandardLocation.MODULE_PATH,
                        List.of(Paths.get(fx, "lib")));
                options.add("--add-modules");
                options.add("ALL-MODULE-PATH");
            } else {
                files.setLocationFromPaths(StandardLocation.MODULE_PATH, List.of());
            }
        } catch (IOException | RuntimeException e) {
            System.err.println("varmo-check: " + e);
            return new ArrayList<>();
        }
        VarmoCheck.NoOutput out = new VarmoCheck.NoOutput(files, listings);
        try {
            String blanked = blankOtherBodies(out, options, name, probe, at);
            if (blanked == null)
                return new ArrayList<>();
            JavacTask task = (JavacTask) compiler.getTask(null, out, d -> {}, options, null,
                    List.of(new Text(name, blanked)));
            CompilationUnitTree unit = task.parse().iterator().next();
            TreePath path = findProbe(unit, at);
            if (path == null)
                return new ArrayList<>();
            task.analyze();
            Lister lister = new Lister(task, unit, path);
            List<Entry> found = member ? lister.members() : lister.inScope();
            // Local names first, then members, then classes; by name within each.
            found.sort(Comparator
                    .comparingInt((Entry e) -> "V".equals(e.kind) ? 0 : "C".equals(e.kind) ? 2 : 1)
                    .thenComparing(e -> e.name.toLowerCase(Locale.ROOT))
                    .thenComparing(e -> e.name)
                    .thenComparingInt(e -> e.parameters)
                    .thenComparing(e -> e.shown));
            if (found.size() > MAX_ENTRIES)
                found = new ArrayList<>(found.subList(0, MAX_ENTRIES));
            return found;
        } catch (IOException | RuntimeException | StackOverflowError e) {
            // The compiler hands its own failures on wrapped.
            if (e.getCause() instanceof OutOfMemoryError)
                throw (OutOfMemoryError) e.getCause();
            System.err.println("varmo-check: " + e);
            return new ArrayList<>();
        }
    }

    /**
     * What ends the expression that holds the place `at`: the closing brackets of those opened
     * in its statement and not yet closed, then a semicolon.
     */
    static String ending(String text, int at) {
        StringBuilder open = new StringBuilder();
        int i = 0;
        while (i < at) {
            char c = text.charAt(i);
            char next = i + 1 < at ? text.charAt(i + 1) : 0;
            if (c == '/' && next == '/') {
                while (i < at && text.charAt(i) != '\n')
                    ++i;
            } else if (c == '/' && next == '*') {
                int close = text.indexOf("*/", i + 2);
                i = close < 0 || close + 2 > at ? at : close + 2;
            } else if (c == '"' && text.startsWith("\"\"\"", i)) {
                int close = text.indexOf("\"\"\"", i + 3);
                while (close > 0 && text.charAt(close - 1) == '\\')
                    close = text.indexOf("\"\"\"", close + 1);
                i = close < 0 || close + 3 > at ? at : close + 3;
            } else if (c == '"' || c == '\'') {
                ++i;
                while (i < at && text.charAt(i) != c && text.charAt(i) != '\n')
                    i += text.charAt(i) == '\\' ? 2 : 1;
                ++i;
            } else {
                if (c == '(' || c == '[' || c == '{') {
                    open.append(c);
                } else if (c == ')' || c == ']' || c == '}') {
                    char opener = c == ')' ? '(' : c == ']' ? '[' : '{';
                    int match = open.lastIndexOf(String.valueOf(opener));
                    if (match >= 0)
                        open.setLength(match);
                }
                ++i;
            }
        }
        StringBuilder end = new StringBuilder();
        for (int k = open.length() - 1; k >= 0 && open.charAt(k) != '{'; --k)
            end.append(open.charAt(k) == '(' ? ')' : ']');
        return end.append(';').toString();
    }

    /** The path to the stand-in name at `at`, or null when the parser did not keep it. */
    static TreePath findProbe(CompilationUnitTree unit, int at) {
        TreePath[] found = new TreePath[1];
        new TreePathScanner<Void, Void>() {
            // What the parser could not make a statement of stays in the tree as an error
            // node, and the compiler attributes it: so is the stand-in name after a dot.
            @Override
            public Void visitErroneous(ErroneousTree node, Void p) {
                return scan(node.getErrorTrees(), p);
            }

            @Override
            public Void visitIdentifier(IdentifierTree node, Void p) {
                if (found[0] == null && node.getName().contentEquals(PROBE))
                    found[0] = getCurrentPath();
                return null;
            }

            @Override
            public Void visitMemberSelect(MemberSelectTree node, Void p) {
                if (found[0] == null && node.getIdentifier().contentEquals(PROBE)) {
                    found[0] = getCurrentPath();
                    return null;
                }
                return super.visitMemberSelect(node, p);
            }
        }.scan(unit, null);
        return found[0];
    }

    /**
     * The text with the bodies of all methods that do not hold `at` blanked, or null when the
     * stand-in name did not survive the parse.
     */
    String blankOtherBodies(VarmoCheck.NoOutput out, List<String> options, String name,
            String probe, int at) throws IOException {
        JavacTask task = (JavacTask) compiler.getTask(null, out, d -> {}, options, null,
                List.of(new Text(name, probe)));
        CompilationUnitTree unit = task.parse().iterator().next();
        if (findProbe(unit, at) == null)
            return null;
        SourcePositions positions = Trees.instance(task).getSourcePositions();
        char[] chars = probe.toCharArray();
        new TreeScanner<Void, Void>() {
            @Override
            public Void visitMethod(MethodTree node, Void p) {
                BlockTree body = node.getBody();
                if (body == null)
                    return null;
                long start = positions.getStartPosition(unit, body);
                long end = positions.getEndPosition(unit, body);
                if (start < 0 || end <= start || (start <= at && at <= end))
                    return super.visitMethod(node, p);
                // Keep the braces, blank what lies between (line ends stay).
                for (long i = start + 1; i < end - 1 && i < chars.length; ++i)
                    if (chars[(int) i] != '\n' && chars[(int) i] != '\r')
                        chars[(int) i] = ' ';
                return null;
            }
        }.scan(unit, null);
        return new String(chars);
    }

    /** What one attributed text offers at the stand-in name. */
    static final class Lister {
        final Trees trees;
        final Types types;
        final Elements elements;
        final CompilationUnitTree unit;
        final TreePath path;
        final Scope scope;
        final List<Entry> out = new ArrayList<>();
        final Set<String> seen = new HashSet<>();

        Lister(JavacTask task, CompilationUnitTree unit, TreePath path) {
            this.trees = Trees.instance(task);
            this.types = task.getTypes();
            this.elements = task.getElements();
            this.unit = unit;
            this.path = path;
            this.scope = trees.getScope(path);
        }

        List<Entry> members() {
            if (!(path.getLeaf() instanceof MemberSelectTree))
                return out;
            ExpressionTree selected = ((MemberSelectTree) path.getLeaf()).getExpression();
            TreePath at = new TreePath(path, selected);
            Element element = trees.getElement(at);
            TypeMirror type = trees.getTypeMirror(at);
            boolean names = selected instanceof IdentifierTree || selected instanceof MemberSelectTree;
            // "this" and "super" (also "Outer.this") name no object in a static context.
            String self = selected instanceof IdentifierTree
                    ? ((IdentifierTree) selected).getName().toString()
                    : selected instanceof MemberSelectTree
                            ? ((MemberSelectTree) selected).getIdentifier().toString()
                            : "";
            if ((self.equals("this") || self.equals("super"))
                    && !hasInstance(path, selected instanceof MemberSelectTree
                            ? ((MemberSelectTree) selected).getExpression().toString()
                            : null))
                return out;
            if (names && element instanceof PackageElement) {
                for (Element e : element.getEnclosedElements())
                    if (e instanceof TypeElement && isVisibleType((TypeElement) e))
                        addType((TypeElement) e);
                return out;
            }
            if (names && element instanceof TypeElement) {
                // A class name: its static members and nested classes.
                TypeElement te = (TypeElement) element;
                addMembers(te, (DeclaredType) te.asType(), true, false);
                return out;
            }
            if (type == null)
                return out;
            type = bound(type);
            if (type.getKind() == TypeKind.ARRAY) {
                // An array's members are not elements of the compiler's model.
                Entry length = new Entry();
                length.name = "length";
                length.kind = "F";
                length.shown = "length : int";
                add(length);
                Entry clone = new Entry();
                clone.name = "clone";
                clone.kind = "M";
                clone.parameters = 0;
                clone.shown = "clone() : " + typeText(type);
                add(clone);
                TypeElement object = elements.getTypeElement("java.lang.Object");
                if (object != null)
                    addMembers(object, (DeclaredType) object.asType(), false, true);
                return out;
            }
            if (type.getKind() != TypeKind.DECLARED)
                return out;
            DeclaredType declared = (DeclaredType) type;
            addMembers((TypeElement) declared.asElement(), declared, false, true);
            return out;
        }

        /**
         * Whether an object of the enclosing class named `className` (the innermost one when
         * null) exists at the place: not in a static method, initializer or field, nor beyond a
         * static nested class, an interface, an enum or a record on the way out to that class.
         */
        boolean hasInstance(TreePath at, String className) {
            for (TreePath p = at; p != null; p = p.getParentPath()) {
                Tree leaf = p.getLeaf();
                Tree parent = p.getParentPath() == null ? null : p.getParentPath().getLeaf();
                if (leaf instanceof MethodTree
                        && ((MethodTree) leaf).getModifiers().getFlags().contains(Modifier.STATIC))
                    return false;
                if (leaf instanceof BlockTree && parent instanceof ClassTree
                        && ((BlockTree) leaf).isStatic())
                    return false;
                if (leaf instanceof VariableTree && parent instanceof ClassTree
                        && ((VariableTree) leaf).getModifiers().getFlags().contains(Modifier.STATIC))
                    return false;
                if (leaf instanceof ClassTree) {
                    ClassTree c = (ClassTree) leaf;
                    if (className == null || c.getSimpleName().contentEquals(className)
                            || className.endsWith("." + c.getSimpleName()))
                        return true;
                    Element e = trees.getElement(p);
                    if (c.getModifiers().getFlags().contains(Modifier.STATIC)
                            || (e != null && e.getKind() != ElementKind.CLASS))
                        return false;
                }
            }
            return false;
        }

        static TypeMirror bound(TypeMirror type) {
            for (int i = 0; i < 8; ++i) {
                if (type.getKind() == TypeKind.TYPEVAR)
                    type = ((TypeVariable) type).getUpperBound();
                else if (type.getKind() == TypeKind.WILDCARD
                        && ((WildcardType) type).getExtendsBound() != null)
                    type = ((WildcardType) type).getExtendsBound();
                else
                    break;
            }
            if (type.getKind() == TypeKind.INTERSECTION) {
                List<? extends TypeMirror> bounds =
                        ((javax.lang.model.type.IntersectionType) type).getBounds();
                if (!bounds.isEmpty())
                    type = bounds.get(0);
            }
            return type;
        }

        boolean isVisibleType(TypeElement e) {
            try {
                return trees.isAccessible(scope, e);
            } catch (RuntimeException ex) {
                return e.getModifiers().contains(Modifier.PUBLIC);
            }
        }

        /**
         * The members of `owner` seen through `type`: static ones (and nested classes) for a
         * class name, instance ones for a value; only what is accessible from the place.
         */
        void addMembers(TypeElement owner, DeclaredType type, boolean statics, boolean instances) {
            for (Element m : elements.getAllMembers(owner)) {
                ElementKind k = m.getKind();
                if (k == ElementKind.CONSTRUCTOR || k == ElementKind.STATIC_INIT
                        || k == ElementKind.INSTANCE_INIT)
                    continue;
                if (m.getSimpleName().toString().indexOf('<') >= 0
                        || m.getSimpleName().contentEquals(PROBE))
                    continue;
                boolean isStatic = m.getModifiers().contains(Modifier.STATIC);
                if (m instanceof TypeElement) {
                    if (!statics)
                        continue;
                } else if (isStatic ? !statics : !instances) {
                    continue;
                }
                boolean accessible;
                try {
                    accessible = trees.isAccessible(scope, m, type);
                } catch (RuntimeException e) {
                    accessible = m.getModifiers().contains(Modifier.PUBLIC);
                }
                if (!accessible)
                    continue;
                addElement(m, type);
            }
        }

        void addType(TypeElement e) {
            Entry entry = new Entry();
            entry.name = e.getSimpleName().toString();
            entry.kind = "C";
            Element pkg = e.getEnclosingElement();
            String where = pkg instanceof PackageElement
                    ? ((PackageElement) pkg).getQualifiedName().toString()
                    : pkg.getSimpleName().toString();
            entry.shown = where.isEmpty() ? entry.name : entry.name + " (" + where + ")";
            add(entry);
        }

        void addElement(Element m, DeclaredType through) {
            if (m instanceof TypeElement) {
                addType((TypeElement) m);
                return;
            }
            Entry entry = new Entry();
            entry.name = m.getSimpleName().toString();
            TypeMirror t = m.asType();
            if (through != null) {
                try {
                    t = types.asMemberOf(through, m);
                } catch (RuntimeException e) {
                    // Shown as declared.
                }
            }
            if (m instanceof ExecutableElement) {
                ExecutableElement method = (ExecutableElement) m;
                List<? extends TypeMirror> params = t instanceof ExecutableType
                        ? ((ExecutableType) t).getParameterTypes()
                        : List.of();
                TypeMirror result = t instanceof ExecutableType
                        ? ((ExecutableType) t).getReturnType()
                        : method.getReturnType();
                StringBuilder b = new StringBuilder(entry.name).append('(');
                List<? extends VariableElement> names = method.getParameters();
                for (int i = 0; i < params.size(); ++i) {
                    if (i > 0)
                        b.append(", ");
                    String type = typeText(params.get(i));
                    if (method.isVarArgs() && i == params.size() - 1 && type.endsWith("[]"))
                        type = type.substring(0, type.length() - 2) + "...";
                    b.append(type);
                    String n = i < names.size() ? names.get(i).getSimpleName().toString() : "";
                    // Class files of the JDK keep no parameter names, only "arg0".
                    if (!n.isEmpty() && !n.matches("arg\\d+"))
                        b.append(' ').append(n);
                }
                b.append(") : ").append(typeText(result));
                entry.shown = b.toString();
                entry.kind = "M";
                entry.parameters = params.size();
            } else {
                entry.kind = m.getKind() == ElementKind.FIELD || m.getKind() == ElementKind.ENUM_CONSTANT
                        ? "F"
                        : "V";
                entry.shown = entry.name + " : " + typeText(t);
            }
            add(entry);
        }

        void add(Entry e) {
            if (seen.add(e.kind + e.shown))
                out.add(e);
        }

        /** A type as a pupil writes it: simple class names, with type arguments. */
        String typeText(TypeMirror t) {
            switch (t.getKind()) {
            case DECLARED: {
                DeclaredType d = (DeclaredType) t;
                StringBuilder b = new StringBuilder(d.asElement().getSimpleName());
                if (!d.getTypeArguments().isEmpty()) {
                    b.append('<');
                    for (int i = 0; i < d.getTypeArguments().size(); ++i) {
                        if (i > 0)
                            b.append(", ");
                        b.append(typeText(d.getTypeArguments().get(i)));
                    }
                    b.append('>');
                }
                return b.toString();
            }
            case ARRAY:
                return typeText(((ArrayType) t).getComponentType()) + "[]";
            case WILDCARD: {
                WildcardType w = (WildcardType) t;
                if (w.getExtendsBound() != null)
                    return "? extends " + typeText(w.getExtendsBound());
                if (w.getSuperBound() != null)
                    return "? super " + typeText(w.getSuperBound());
                return "?";
            }
            case TYPEVAR:
                return ((TypeVariable) t).asElement().getSimpleName().toString();
            default:
                return t.toString();
            }
        }

        /**
         * The names in scope at the place: local variables and parameters declared before it,
         * the fields and methods of the enclosing classes (static ones only in a static
         * context), the classes of the file, of the folder, of java.lang and the imported ones.
         */
        List<Entry> inScope() {
            // Local names (those declared before the place) and local classes, innermost first.
            for (Scope s = scope; s != null; s = s.getEnclosingScope()) {
                for (Element e : s.getLocalElements()) {
                    ElementKind k = e.getKind();
                    if (e.getSimpleName().contentEquals(PROBE))
                        continue;
                    if (k == ElementKind.LOCAL_VARIABLE || k == ElementKind.PARAMETER
                            || k == ElementKind.EXCEPTION_PARAMETER
                            || k == ElementKind.RESOURCE_VARIABLE)
                        addElement(e, null);
                    else if (e instanceof TypeElement
                            && ((TypeElement) e).getNestingKind() == NestingKind.LOCAL)
                        addType((TypeElement) e);
                }
            }
            // The enclosing classes, innermost first, with the staticness of each level.
            boolean statics = false;
            TypeElement packageOf = null;
            for (TreePath p = path; p != null; p = p.getParentPath()) {
                Tree leaf = p.getLeaf();
                Tree parent = p.getParentPath() == null ? null : p.getParentPath().getLeaf();
                if (leaf instanceof MethodTree
                        && ((MethodTree) leaf).getModifiers().getFlags().contains(Modifier.STATIC))
                    statics = true;
                if (leaf instanceof BlockTree && parent instanceof ClassTree
                        && ((BlockTree) leaf).isStatic())
                    statics = true;
                if (leaf instanceof VariableTree && parent instanceof ClassTree
                        && ((VariableTree) leaf).getModifiers().getFlags().contains(Modifier.STATIC))
                    statics = true;
                if (leaf instanceof ClassTree) {
                    Element e = trees.getElement(p);
                    if (e instanceof TypeElement) {
                        TypeElement te = (TypeElement) e;
                        packageOf = te;
                        addMembers(te, (DeclaredType) te.asType(), true, !statics);
                        addType(te);
                        // The outer class's instance members are out of reach from a static
                        // nested class, an interface, an enum or a record.
                        if (te.getModifiers().contains(Modifier.STATIC)
                                || te.getKind() != ElementKind.CLASS)
                            statics = true;
                    }
                }
            }
            // The classes of the file.
            for (Tree t : unit.getTypeDecls()) {
                Element e = trees.getElement(new TreePath(new TreePath(unit), t));
                if (e instanceof TypeElement)
                    addType((TypeElement) e);
            }
            // The classes of the package: the folder's sources and classes.
            if (packageOf != null) {
                PackageElement pkg = elements.getPackageOf(packageOf);
                if (pkg != null)
                    for (Element e : pkg.getEnclosedElements())
                        if (e instanceof TypeElement && isVisibleType((TypeElement) e))
                            addType((TypeElement) e);
            }
            // java.lang and the imports.
            PackageElement lang = elements.getPackageElement("java.lang");
            if (lang != null)
                for (Element e : lang.getEnclosedElements())
                    if (e instanceof TypeElement && e.getModifiers().contains(Modifier.PUBLIC))
                        addType((TypeElement) e);
            for (ImportTree imp : unit.getImports()) {
                if (imp.isStatic())
                    continue;
                Tree id = imp.getQualifiedIdentifier();
                if (!(id instanceof MemberSelectTree))
                    continue;
                MemberSelectTree sel = (MemberSelectTree) id;
                TreePath ip = new TreePath(new TreePath(new TreePath(unit), imp), sel);
                if (sel.getIdentifier().contentEquals("*")) {
                    Element pkg = trees.getElement(new TreePath(ip, sel.getExpression()));
                    if (pkg instanceof PackageElement)
                        for (Element e : pkg.getEnclosedElements())
                            if (e instanceof TypeElement && isVisibleType((TypeElement) e))
                                addType((TypeElement) e);
                } else {
                    Element e = trees.getElement(ip);
                    if (e instanceof TypeElement)
                        addType((TypeElement) e);
                }
            }
            return out;
        }
    }
}
