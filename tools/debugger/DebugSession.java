import com.sun.jdi.AbsentInformationException;
import com.sun.jdi.ArrayReference;
import com.sun.jdi.ArrayType;
import com.sun.jdi.BooleanValue;
import com.sun.jdi.Bootstrap;
import com.sun.jdi.ByteValue;
import com.sun.jdi.CharValue;
import com.sun.jdi.ClassType;
import com.sun.jdi.DoubleValue;
import com.sun.jdi.Field;
import com.sun.jdi.FloatValue;
import com.sun.jdi.IncompatibleThreadStateException;
import com.sun.jdi.IntegerValue;
import com.sun.jdi.LocalVariable;
import com.sun.jdi.Location;
import com.sun.jdi.LongValue;
import com.sun.jdi.Method;
import com.sun.jdi.ModuleReference;
import com.sun.jdi.ObjectCollectedException;
import com.sun.jdi.ObjectReference;
import com.sun.jdi.PrimitiveValue;
import com.sun.jdi.ReferenceType;
import com.sun.jdi.ShortValue;
import com.sun.jdi.StackFrame;
import com.sun.jdi.StringReference;
import com.sun.jdi.ThreadReference;
import com.sun.jdi.VMDisconnectedException;
import com.sun.jdi.Value;
import com.sun.jdi.VirtualMachine;
import com.sun.jdi.event.BreakpointEvent;
import com.sun.jdi.event.ClassPrepareEvent;
import com.sun.jdi.event.Event;
import com.sun.jdi.event.EventSet;
import com.sun.jdi.event.ExceptionEvent;
import com.sun.jdi.event.StepEvent;
import com.sun.jdi.event.VMDeathEvent;
import com.sun.jdi.event.VMDisconnectEvent;
import com.sun.jdi.event.VMStartEvent;
import com.sun.jdi.request.BreakpointRequest;
import com.sun.jdi.request.ClassPrepareRequest;
import com.sun.jdi.request.EventRequest;
import com.sun.jdi.request.EventRequestManager;
import com.sun.jdi.request.ExceptionRequest;
import com.sun.jdi.request.StepRequest;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.security.SecureRandom;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.Set;
import java.util.TreeSet;

/**
 * One debugging run: the listener, the checked connection, and the conversation with JDI. Every
 * use of JDI happens under this object's lock, from the command reader or the event loop.
 */
public final class DebugSession {
    /** Classes that are never the pupil's: a step never stops in them, no class event comes. */
    private static final String[] NOT_PUPIL = {"java.*", "javax.*", "jdk.*", "sun.*", "com.sun.*",
            "javafx.*", "org.w3c.*", "org.xml.*", "org.ietf.*", "netscape.*"};
    private static final int TEXT_LIMIT = 1000;
    /** As many frames as java prints of a trace: a deep recursion is shown by its top. */
    private static final int MAX_FRAMES = 1024;

    private final Path classRoot;
    private final String sourceName;

    private ServerSocket server;
    private int port;
    private String token;
    private volatile long pid = -1;
    private VirtualMachine vm;
    private EventRequestManager requests;

    // What the editor asked for.
    private final TreeSet<Integer> breakpointLines = new TreeSet<>();
    private boolean startAtMain;

    // Breakpoints and the classes of the source file they are set in.
    private final List<ReferenceType> fileTypes = new ArrayList<>();
    private final List<BreakpointRequest> breakpoints = new ArrayList<>();
    private final Set<String> movesReported = new HashSet<>();
    private BreakpointRequest mainRequest;
    private boolean mainChosen;
    private BreakpointRequest exitRequest;
    private ExceptionRequest exceptionRequest;
    private final Map<ReferenceType, Boolean> pupilTypes = new HashMap<>();
    private boolean pupilLoaded;

    // The step under way.
    private StepRequest stepRequest;
    private BreakpointRequest returnRequest;
    /** The number of frames when the call waited for has returned. */
    private int returnDepth;
    private int stepDepth;

    // The stop.
    private boolean stopped;
    private ThreadReference stopThread;
    private int stopFrame;
    private final Map<Long, ObjectReference> objects = new HashMap<>();

    // The end.
    private Integer exitStatus;
    private boolean mainThrew;
    private boolean died;
    private boolean stopping;
    private boolean ended;

    // The fields of java.lang.String read for a cut text.
    private Field stringValue;
    private Field stringCoder;
    private boolean stringFieldsLooked;

    private DebugSession(String classes, String source) {
        classRoot = Paths.get(classes).toAbsolutePath().normalize();
        sourceName = source;
    }

    public static void run(String classes, String source) throws IOException {
        new DebugSession(classes, source).serve();
    }

    private static void emit(Json json) {
        VarmoDebug.emit(json.end());
    }

    private static Json event(String name) {
        return new Json().put("event", name);
    }

    private void serve() throws IOException {
        server = new ServerSocket();
        server.bind(new InetSocketAddress(InetAddress.getByName("127.0.0.1"), 0), 4);
        port = server.getLocalPort();
        byte[] random = new byte[16];
        new SecureRandom().nextBytes(random);
        StringBuilder hex = new StringBuilder();
        for (byte b : random) {
            hex.append(String.format("%02x", b & 0xff));
        }
        token = hex.toString();
        emit(event("listening").put("port", port).put("token", token));

        Thread listener = new Thread(this::listen, "varmo-listener");
        listener.setDaemon(true);
        listener.start();

        BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8));
        String line;
        while ((line = in.readLine()) != null) {
            try {
                command(line);
            } catch (VMDisconnectedException e) {
                finish(null);
            } catch (RuntimeException e) {
                e.printStackTrace();
            }
        }
        endProgram();
    }

    // ---------------------------------------------------------------- listening and connecting

    private void listen() {
        while (true) {
            Socket socket;
            try {
                socket = server.accept();
            } catch (IOException e) {
                return; // closed
            }
            PeerCheck check = PeerCheck.of(socket, port, token);
            if (!check.passed()) {
                try {
                    socket.close();
                } catch (IOException e) {
                    // Closed anyway.
                }
                emit(event("refused").put("reason", check.reason));
                continue;
            }
            pid = check.pid;
            try {
                server.close();
            } catch (IOException e) {
                // The listener is gone either way.
            }
            connect(socket);
            return;
        }
    }

    private void connect(Socket socket) {
        try {
            SocketConnection connection = new SocketConnection(socket);
            connection.handshake(30000);
            VirtualMachine machine = Bootstrap.virtualMachineManager().createVirtualMachine(connection);
            synchronized (this) {
                if (ended) {
                    return;
                }
                vm = machine;
                requests = vm.eventRequestManager();
                emit(event("connected").put("pid", pid));
                prepareRequests();
            }
        } catch (IOException | RuntimeException e) {
            e.printStackTrace();
            emit(event("error").put("message", "Не удалось подключиться к запущенной программе: " + e));
            endProgram();
            return;
        }
        eventLoop();
    }

    private void prepareRequests() {
        ClassPrepareRequest prepare = requests.createClassPrepareRequest();
        for (String pattern : NOT_PUPIL) {
            prepare.addClassExclusionFilter(pattern);
        }
        prepare.setSuspendPolicy(EventRequest.SUSPEND_EVENT_THREAD);
        prepare.enable();

        List<ReferenceType> shutdown = vm.classesByName("java.lang.Shutdown");
        if (shutdown.isEmpty()) {
            ClassPrepareRequest exit = requests.createClassPrepareRequest();
            exit.addClassFilter("java.lang.Shutdown");
            exit.setSuspendPolicy(EventRequest.SUSPEND_EVENT_THREAD);
            exit.enable();
        } else {
            watchExit(shutdown.get(0));
        }

        exceptionRequest = requests.createExceptionRequest(null, true, true);
        exceptionRequest.setSuspendPolicy(EventRequest.SUSPEND_EVENT_THREAD);
        exceptionRequest.enable();

        for (ReferenceType type : vm.allClasses()) {
            if (type.isPrepared()) {
                classPrepared(type);
            }
        }
    }

    /** System.exit's status comes through a breakpoint on the method it ends in. */
    private void watchExit(ReferenceType shutdown) {
        if (exitRequest != null) {
            return;
        }
        for (Method method : shutdown.methodsByName("exit", "(I)V")) {
            if (method.location() != null) {
                exitRequest = requests.createBreakpointRequest(method.location());
                exitRequest.setSuspendPolicy(EventRequest.SUSPEND_EVENT_THREAD);
                exitRequest.enable();
            }
        }
    }

    // ---------------------------------------------------------------- events

    private void eventLoop() {
        while (true) {
            EventSet set;
            try {
                set = vm.eventQueue().remove();
            } catch (InterruptedException e) {
                continue;
            } catch (VMDisconnectedException e) {
                finish(null);
                return;
            }
            try {
                synchronized (this) {
                    handle(set);
                }
            } catch (VMDisconnectedException e) {
                finish(null);
                return;
            } catch (RuntimeException e) {
                e.printStackTrace();
                try {
                    set.resume();
                } catch (RuntimeException again) {
                    // Nothing more to do for this set.
                }
            }
        }
    }

    private void handle(EventSet set) {
        String reason = null;
        ThreadReference thread = null;
        Json exception = null;
        boolean start = false;
        for (Event e : set) {
            if (e instanceof VMStartEvent) {
                start = true;
            } else if (e instanceof ClassPrepareEvent) {
                classPrepared(((ClassPrepareEvent) e).referenceType());
            } else if (e instanceof BreakpointEvent) {
                BreakpointEvent hit = (BreakpointEvent) e;
                if (hit.request() == exitRequest) {
                    exitStatusOf(hit.thread());
                } else if (hit.request() == returnRequest) {
                    if (frameCount(hit.thread()) != returnDepth) {
                        continue; // the same place in a deeper call, not the frame waited for
                    }
                    requests.deleteEventRequest(returnRequest);
                    returnRequest = null;
                    if (!stopped) {
                        stepFromTop(hit.thread());
                        set.resume();
                        return;
                    }
                } else if (hit.request() == mainRequest) {
                    requests.deleteEventRequest(mainRequest);
                    mainRequest = null;
                    reason = "main";
                    thread = hit.thread();
                } else if (reason == null) {
                    reason = "breakpoint";
                    thread = hit.thread();
                }
            } else if (e instanceof StepEvent) {
                StepEvent step = (StepEvent) e;
                if (step.request() == stepRequest && reason == null) {
                    if (stepEnded(step)) {
                        reason = "step";
                        thread = step.thread();
                    }
                }
            } else if (e instanceof ExceptionEvent) {
                ExceptionEvent thrown = (ExceptionEvent) e;
                if (thrown.catchLocation() == null && thrown.thread().name().equals("main")) {
                    mainThrew = true;
                }
                if (reason == null && !stopped) {
                    int frame = exceptionFrame(thrown);
                    if (frame >= 0) {
                        exception = exceptionJson(thrown);
                        reason = "exception";
                        thread = thrown.thread();
                    }
                }
            } else if (e instanceof VMDeathEvent) {
                died = true;
            } else if (e instanceof VMDisconnectEvent) {
                finish(null);
                return;
            }
        }
        if (reason == null || stopped) {
            set.resume();
            if (start) {
                emit(event("running"));
            }
            return;
        }
        if (set.suspendPolicy() != EventRequest.SUSPEND_ALL) {
            vm.suspend();
            set.resume();
        }
        stop(reason, thread, exception);
    }

    private void classPrepared(ReferenceType type) {
        if (type.name().equals("java.lang.Shutdown")) {
            watchExit(type);
            return;
        }
        if (!isPupil(type)) {
            return;
        }
        pupilLoaded = true;
        String source;
        try {
            source = type.sourceName();
        } catch (AbsentInformationException e) {
            return;
        }
        if (!source.equals(sourceName)) {
            return;
        }
        if (!fileTypes.contains(type)) {
            fileTypes.add(type);
        }
        if (startAtMain && !mainChosen) {
            for (Method method : type.methodsByName("main", "([Ljava/lang/String;)V")) {
                if (method.isStatic() && method.location() != null) {
                    mainChosen = true;
                    mainRequest = requests.createBreakpointRequest(method.location());
                    mainRequest.setSuspendPolicy(EventRequest.SUSPEND_ALL);
                    mainRequest.enable();
                }
            }
        }
        setBreakpoints();
    }

    /** The pupil's classes are those whose class file lies under the class folder. */
    private boolean isPupil(ReferenceType type) {
        Boolean known = pupilTypes.get(type);
        if (known != null) {
            return known;
        }
        boolean pupil = false;
        String name = type.name();
        if (!(type instanceof ArrayType) && name.indexOf('/') < 0 && !excluded(name)) {
            try {
                pupil = Files.isRegularFile(classRoot.resolve(name.replace('.', '/') + ".class"));
            } catch (InvalidPathException e) {
                pupil = false;
            }
        }
        pupilTypes.put(type, pupil);
        return pupil;
    }

    private static boolean excluded(String name) {
        for (String pattern : NOT_PUPIL) {
            if (name.startsWith(pattern.substring(0, pattern.length() - 1))) {
                return true;
            }
        }
        return false;
    }

    private void exitStatusOf(ThreadReference thread) {
        try {
            List<Value> arguments = thread.frame(0).getArgumentValues();
            if (!arguments.isEmpty() && arguments.get(0) instanceof IntegerValue) {
                exitStatus = ((IntegerValue) arguments.get(0)).value();
            }
        } catch (IncompatibleThreadStateException | RuntimeException e) {
            e.printStackTrace();
        }
    }

    // ---------------------------------------------------------------- breakpoints

    private void setBreakpoints() {
        for (BreakpointRequest request : breakpoints) {
            requests.deleteEventRequest(request);
        }
        breakpoints.clear();
        if (fileTypes.isEmpty()) {
            return;
        }
        TreeSet<Integer> codeLines = new TreeSet<>();
        for (ReferenceType type : fileTypes) {
            try {
                for (Location location : type.allLineLocations()) {
                    codeLines.add(location.lineNumber());
                }
            } catch (AbsentInformationException e) {
                // No lines in this class.
            }
        }
        Set<Location> set = new HashSet<>();
        for (int line : breakpointLines) {
            Integer target = codeLines.ceiling(line);
            if (target == null) {
                continue;
            }
            if (target != line && movesReported.add(line + ">" + target)) {
                emit(event("breakpointMoved").put("line", line).put("to", target));
            }
            for (ReferenceType type : fileTypes) {
                try {
                    for (Location location : type.locationsOfLine(target)) {
                        if (set.add(location)) {
                            BreakpointRequest request = requests.createBreakpointRequest(location);
                            request.setSuspendPolicy(EventRequest.SUSPEND_ALL);
                            request.enable();
                            breakpoints.add(request);
                        }
                    }
                } catch (AbsentInformationException e) {
                    // No lines in this class.
                }
            }
        }
    }

    // ---------------------------------------------------------------- commands

    private synchronized void command(String line) {
        String[] f = line.split("\t", -1);
        switch (f[0]) {
        case "breakpoints":
            breakpointLines.clear();
            if (f.length > 1) {
                for (String n : f[1].split(",")) {
                    try {
                        if (!n.isBlank()) {
                            breakpointLines.add(Integer.parseInt(n.trim()));
                        }
                    } catch (NumberFormatException e) {
                        // Not a line number: ignored.
                    }
                }
            }
            if (vm != null && !ended) {
                setBreakpoints();
            }
            break;
        case "start":
            startAtMain = f.length > 1 && f[1].equals("main");
            break;
        case "continue":
            if (stopped) {
                resume();
            }
            break;
        case "step":
            if (stopped && f.length > 1) {
                step(f[1]);
            }
            break;
        case "pause":
            pause();
            break;
        case "frame":
            if (stopped && f.length > 1) {
                frame(parse(f[1], 0));
            }
            break;
        case "expand":
            if (stopped && f.length > 3) {
                expand(parseLong(f[1]), parse(f[2], 0), parse(f[3], 100));
            }
            break;
        case "stop":
            endProgram();
            break;
        default:
            break;
        }
    }

    private static int parse(String s, int otherwise) {
        try {
            return Integer.parseInt(s.trim());
        } catch (NumberFormatException e) {
            return otherwise;
        }
    }

    private static long parseLong(String s) {
        try {
            return Long.parseLong(s.trim());
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    private void resume() {
        stopped = false;
        stopThread = null;
        objects.clear();
        emit(event("running"));
        vm.resume();
    }

    private void step(String kind) {
        int depth;
        switch (kind) {
        case "into":
            depth = StepRequest.STEP_INTO;
            break;
        case "over":
            depth = StepRequest.STEP_OVER;
            break;
        case "out":
            depth = StepRequest.STEP_OUT;
            break;
        default:
            return;
        }
        ThreadReference thread = stopThread;
        stepDepth = depth;
        clearStep();
        if (stopFrame > 0) {
            // Stopped inside the JDK (a pause in a read): first back to the pupil's frame, where
            // the call it waits in returns.
            try {
                StackFrame frame = thread.frame(stopFrame);
                Location location = frame.location();
                Method method = location.method();
                byte[] code = method.bytecodes();
                int at = (int) location.codeIndex();
                int op = at < code.length ? code[at] & 0xff : 0;
                int length = op == 0xb9 || op == 0xba ? 5 : 3;
                Location back = method.locationOfCodeIndex(at + length);
                if (back != null) {
                    returnDepth = thread.frameCount() - stopFrame;
                    returnRequest = requests.createBreakpointRequest(back);
                    returnRequest.addThreadFilter(thread);
                    returnRequest.setSuspendPolicy(EventRequest.SUSPEND_ALL);
                    returnRequest.enable();
                }
            } catch (IncompatibleThreadStateException | RuntimeException e) {
                e.printStackTrace();
            }
            if (returnRequest == null) {
                resume();
                return;
            }
        } else {
            stepFromTop(thread);
        }
        resume();
    }

    private void stepFromTop(ThreadReference thread) {
        clearStepRequest();
        stepRequest = requests.createStepRequest(thread, StepRequest.STEP_LINE, stepDepth);
        for (String pattern : NOT_PUPIL) {
            stepRequest.addClassExclusionFilter(pattern);
        }
        stepRequest.setSuspendPolicy(EventRequest.SUSPEND_ALL);
        stepRequest.enable();
    }

    private void clearStepRequest() {
        if (stepRequest != null) {
            requests.deleteEventRequest(stepRequest);
            stepRequest = null;
        }
    }

    private void clearStep() {
        clearStepRequest();
        if (returnRequest != null) {
            requests.deleteEventRequest(returnRequest);
            returnRequest = null;
        }
    }

    /**
     * Whether a step event ends the step. A step that ends outside the pupil's classes goes on:
     * back out to the pupil's frame below when there is one, else the program just runs.
     */
    private boolean stepEnded(StepEvent step) {
        Location location = step.location();
        if (isPupil(location.declaringType()) && location.lineNumber() > 0) {
            return true;
        }
        ThreadReference thread = step.thread();
        clearStepRequest();
        try {
            boolean pupilBelow = false;
            for (StackFrame frame : thread.frames()) {
                if (isPupil(frame.location().declaringType())) {
                    pupilBelow = true;
                    break;
                }
            }
            if (pupilBelow) {
                stepRequest = requests.createStepRequest(thread, StepRequest.STEP_LINE, StepRequest.STEP_OUT);
                stepRequest.setSuspendPolicy(EventRequest.SUSPEND_ALL);
                stepRequest.enable();
            }
        } catch (IncompatibleThreadStateException e) {
            e.printStackTrace();
        }
        return false;
    }

    private void pause() {
        if (vm == null || stopped || ended) {
            return;
        }
        vm.suspend();
        clearStep();
        ThreadReference best = null;
        int bestRank = Integer.MAX_VALUE;
        for (ThreadReference thread : vm.allThreads()) {
            int status = thread.status();
            if (status == ThreadReference.THREAD_STATUS_ZOMBIE
                    || status == ThreadReference.THREAD_STATUS_NOT_STARTED) {
                continue;
            }
            List<StackFrame> frames;
            try {
                frames = thread.frames();
            } catch (IncompatibleThreadStateException | RuntimeException e) {
                continue;
            }
            int deepest = deepestPupil(frames);
            boolean main = thread.name().equals("main");
            // Running the pupil's code beats waiting in the JDK below it; main first.
            int rank;
            if (deepest == 0) {
                rank = main ? 0 : 1;
            } else if (deepest > 0) {
                rank = main ? 2 : 3;
            } else {
                rank = main ? 4 : 5;
            }
            if (rank < bestRank) {
                bestRank = rank;
                best = thread;
            }
        }
        if (best == null) {
            vm.resume();
            return;
        }
        stop("pause", best, null);
    }

    private static int frameCount(ThreadReference thread) {
        try {
            return thread.frameCount();
        } catch (IncompatibleThreadStateException e) {
            return -1;
        }
    }

    private int deepestPupil(List<StackFrame> frames) {
        for (int i = 0; i < frames.size(); ++i) {
            if (isPupil(frames.get(i).location().declaringType())) {
                return i;
            }
        }
        return -1;
    }

    // ---------------------------------------------------------------- exceptions

    /**
     * The frame to stop at for an exception that leaves a frame of the pupil's classes without a
     * frame of the pupil's classes catching it; -1 for an exception to let go.
     */
    private int exceptionFrame(ExceptionEvent thrown) {
        Location catcher = thrown.catchLocation();
        if (catcher != null && isPupil(catcher.declaringType())) {
            return -1;
        }
        if (!pupilLoaded) {
            return -1;
        }
        List<StackFrame> frames;
        try {
            frames = thrown.thread().frames();
        } catch (IncompatibleThreadStateException e) {
            return -1;
        }
        int catchIndex = frames.size();
        if (catcher != null) {
            Method method = catcher.method();
            for (int i = 0; i < frames.size(); ++i) {
                if (frames.get(i).location().method().equals(method)) {
                    catchIndex = i;
                    break;
                }
            }
        }
        for (int i = 0; i < catchIndex; ++i) {
            if (isPupil(frames.get(i).location().declaringType())) {
                return i;
            }
        }
        return -1;
    }

    private Json exceptionJson(ExceptionEvent thrown) {
        ObjectReference exception = thrown.exception();
        ThreadReference thread = thrown.thread();
        String type = exception.referenceType().name();
        String message = exceptionMessage(exception, thread);
        StringBuilder trace = new StringBuilder();
        trace.append("Exception in thread \"").append(thread.name()).append("\" ").append(type);
        if (message != null) {
            trace.append(": ").append(message);
        }
        try {
            List<StackFrame> frames = thread.frames();
            for (StackFrame frame : frames.subList(0, Math.min(frames.size(), MAX_FRAMES))) {
                trace.append("\n\tat ").append(traceLine(frame.location()));
            }
        } catch (IncompatibleThreadStateException e) {
            // The trace has its first line only.
        }
        return new Json().put("class", type).put("message", message).put("trace", trace.toString());
    }

    /**
     * The message as the program would print it: the one it was made with, or for a
     * NullPointerException made without one the helpful message, which the program computes only
     * when asked (the JDK's own getMessage, run on the stopped thread).
     */
    private String exceptionMessage(ObjectReference exception, ThreadReference thread) {
        ReferenceType type = exception.referenceType();
        Field detail = type.fieldByName("detailMessage");
        if (detail != null) {
            Value value = exception.getValue(detail);
            if (value instanceof StringReference) {
                return ((StringReference) value).value();
            }
        }
        if (!type.name().equals("java.lang.NullPointerException") || !(type instanceof ClassType)) {
            return null;
        }
        Method getMessage = ((ClassType) type).concreteMethodByName("getMessage", "()Ljava/lang/String;");
        if (getMessage == null) {
            return null;
        }
        exceptionRequest.disable();
        try {
            Value value = exception.invokeMethod(thread, getMessage, Collections.emptyList(),
                    ObjectReference.INVOKE_SINGLE_THREADED);
            return value instanceof StringReference ? ((StringReference) value).value() : null;
        } catch (Exception e) {
            e.printStackTrace();
            return null;
        } finally {
            exceptionRequest.enable();
        }
    }

    private static String traceLine(Location location) {
        ReferenceType type = location.declaringType();
        Method method = location.method();
        StringBuilder line = new StringBuilder();
        try {
            ModuleReference module = type.module();
            if (module != null && module.name() != null) {
                line.append(module.name()).append('/');
            }
        } catch (RuntimeException e) {
            // No module known.
        }
        line.append(type.name()).append('.').append(method.name()).append('(');
        String file = fileOf(location);
        if (method.isNative()) {
            line.append("Native Method");
        } else if (file.isEmpty()) {
            line.append("Unknown Source");
        } else if (location.lineNumber() > 0) {
            line.append(file).append(':').append(location.lineNumber());
        } else {
            line.append(file);
        }
        return line.append(')').toString();
    }

    private static String fileOf(Location location) {
        try {
            return location.sourceName();
        } catch (AbsentInformationException e) {
            return "";
        }
    }

    // ---------------------------------------------------------------- stops

    private void stop(String reason, ThreadReference thread, Json exception) {
        clearStep();
        stopped = true;
        stopThread = thread;
        objects.clear();
        List<StackFrame> frames;
        try {
            frames = thread.frames();
        } catch (IncompatibleThreadStateException e) {
            frames = Collections.emptyList();
        }
        int shown = 0;
        if (reason.equals("pause") || reason.equals("exception")) {
            shown = Math.max(0, deepestPupil(frames));
            if (shown >= MAX_FRAMES) {
                shown = 0;
            }
        }
        stopFrame = shown;
        List<Json> stack = new ArrayList<>();
        for (StackFrame frame : frames.subList(0, Math.min(frames.size(), MAX_FRAMES))) {
            Location location = frame.location();
            stack.add(new Json().put("class", location.declaringType().name())
                              .put("method", location.method().name())
                              .put("file", fileOf(location))
                              .put("line", location.lineNumber() > 0 ? location.lineNumber() : -1)
                              .put("pupil", isPupil(location.declaringType())));
        }
        Json stop = event("stopped").put("reason", reason).put("thread", thread.name())
                            .put("frames", stack).put("frame", shown)
                            .put("variables", frames.isEmpty() ? List.of() : variables(frames.get(shown)));
        if (exception != null) {
            stop.put("exception", exception);
        }
        emit(stop);
    }

    private void frame(int index) {
        List<Json> variables = List.of();
        try {
            if (index >= 0 && index < stopThread.frameCount()) {
                variables = variables(stopThread.frame(index));
            }
        } catch (IncompatibleThreadStateException e) {
            // No frames to show.
        }
        emit(event("frame").put("frame", index).put("variables", variables));
    }

    private List<Json> variables(StackFrame frame) {
        List<Json> result = new ArrayList<>();
        Location location = frame.location();
        ReferenceType type = location.declaringType();
        if (!isPupil(type)) {
            return result;
        }
        try {
            List<LocalVariable> locals = frame.visibleVariables();
            Map<LocalVariable, Value> values = frame.getValues(locals);
            for (LocalVariable local : locals) {
                result.add(variable(local.name(), local.isArgument() ? "param" : "local",
                        local.typeName(), values.get(local)));
            }
        } catch (AbsentInformationException e) {
            // Compiled without -g: the arguments have values but no names.
            List<Value> arguments = frame.getArgumentValues();
            List<String> types = location.method().argumentTypeNames();
            for (int i = 0; i < arguments.size(); ++i) {
                result.add(variable("arg" + i, "param", i < types.size() ? types.get(i) : "",
                        arguments.get(i)));
            }
        }
        ObjectReference self = frame.thisObject();
        if (self != null) {
            result.add(variable("this", "this", type.name(), self));
        }
        List<Field> statics = new ArrayList<>();
        for (Field field : type.fields()) {
            if (field.isStatic() && !field.isSynthetic()) {
                statics.add(field);
            }
        }
        if (!statics.isEmpty()) {
            Map<Field, Value> values = type.getValues(statics);
            for (Field field : statics) {
                result.add(variable(field.name(), "static", field.typeName(), values.get(field)));
            }
        }
        return result;
    }

    private Json variable(String name, String kind, String type, Value value) {
        return new Json().put("name", name).put("kind", kind).put("type", type).put("value", value(value));
    }

    private Json value(Value value) {
        try {
            if (value == null) {
                return new Json().put("kind", "null");
            }
            if (value instanceof PrimitiveValue) {
                return new Json().put("kind", "primitive").put("type", value.type().name())
                        .put("text", primitiveText((PrimitiveValue) value));
            }
            ObjectReference object = (ObjectReference) value;
            long id = object.uniqueID();
            if (value instanceof StringReference) {
                objects.put(id, object);
                return stringValue((StringReference) value).put("id", id);
            }
            if (value instanceof ArrayReference) {
                objects.put(id, object);
                return new Json().put("kind", "array").put("type", object.referenceType().name())
                        .put("length", ((ArrayReference) value).length()).put("id", id);
            }
            objects.put(id, object);
            Json json = new Json().put("kind", "object").put("type", object.referenceType().name()).put("id", id);
            String text = shortText(object);
            if (text != null) {
                json.put("text", text);
            }
            return json;
        } catch (ObjectCollectedException e) {
            return new Json().put("kind", "unavailable");
        }
    }

    private static String primitiveText(PrimitiveValue value) {
        if (value instanceof BooleanValue) {
            return String.valueOf(((BooleanValue) value).value());
        }
        if (value instanceof CharValue) {
            return String.valueOf(((CharValue) value).value());
        }
        if (value instanceof ByteValue) {
            return String.valueOf(((ByteValue) value).value());
        }
        if (value instanceof ShortValue) {
            return String.valueOf(((ShortValue) value).value());
        }
        if (value instanceof IntegerValue) {
            return String.valueOf(((IntegerValue) value).value());
        }
        if (value instanceof LongValue) {
            return String.valueOf(((LongValue) value).value());
        }
        if (value instanceof FloatValue) {
            return String.valueOf(((FloatValue) value).value());
        }
        if (value instanceof DoubleValue) {
            return String.valueOf(((DoubleValue) value).value());
        }
        return value.toString();
    }

    /** The value of a boxed primitive, or an enum constant's name; null for other objects. */
    private String shortText(ObjectReference object) {
        ReferenceType type = object.referenceType();
        switch (type.name()) {
        case "java.lang.Integer":
        case "java.lang.Long":
        case "java.lang.Short":
        case "java.lang.Byte":
        case "java.lang.Double":
        case "java.lang.Float":
        case "java.lang.Boolean":
        case "java.lang.Character": {
            Field field = type.fieldByName("value");
            Value value = field == null ? null : object.getValue(field);
            return value instanceof PrimitiveValue ? primitiveText((PrimitiveValue) value) : null;
        }
        default:
            break;
        }
        if (type instanceof ClassType && ((ClassType) type).isEnum()) {
            Field field = type.fieldByName("name");
            Value value = field == null ? null : object.getValue(field);
            return value instanceof StringReference ? ((StringReference) value).value() : null;
        }
        return null;
    }

    /**
     * A string's first characters and its length, read from its byte array so that a long one is
     * never fetched whole.
     */
    private Json stringValue(StringReference string) {
        if (!stringFieldsLooked) {
            stringFieldsLooked = true;
            ReferenceType type = string.referenceType();
            stringValue = type.fieldByName("value");
            stringCoder = type.fieldByName("coder");
            if (stringValue != null && !stringValue.typeName().equals("byte[]")) {
                stringValue = null;
            }
        }
        String text;
        int length;
        if (stringValue != null && stringCoder != null) {
            Map<Field, Value> fields = string.getValues(List.of(stringValue, stringCoder));
            ArrayReference bytes = (ArrayReference) fields.get(stringValue);
            int coder = ((ByteValue) fields.get(stringCoder)).value();
            length = bytes.length() >> coder;
            int take = Math.min(length, TEXT_LIMIT);
            StringBuilder out = new StringBuilder(take);
            if (take > 0) {
                List<Value> part = bytes.getValues(0, take << coder);
                if (coder == 0) {
                    for (Value b : part) {
                        out.append((char) (((ByteValue) b).value() & 0xff));
                    }
                } else {
                    boolean little = ByteOrder.nativeOrder() == ByteOrder.LITTLE_ENDIAN;
                    for (int i = 0; i + 1 < part.size(); i += 2) {
                        int a = ((ByteValue) part.get(i)).value() & 0xff;
                        int b = ((ByteValue) part.get(i + 1)).value() & 0xff;
                        out.append((char) (little ? a | b << 8 : a << 8 | b));
                    }
                }
            }
            text = out.toString();
        } else {
            String whole = string.value();
            length = whole.length();
            text = whole.substring(0, Math.min(length, TEXT_LIMIT));
        }
        if (text.length() < length && !text.isEmpty()
                && Character.isHighSurrogate(text.charAt(text.length() - 1))) {
            text = text.substring(0, text.length() - 1);
        }
        return new Json().put("kind", "string").put("text", text).put("length", length)
                .put("cut", text.length() < length);
    }

    private void expand(long id, int from, int count) {
        ObjectReference object = objects.get(id);
        List<Json> items = new ArrayList<>();
        try {
            if (object instanceof ArrayReference) {
                ArrayReference array = (ArrayReference) object;
                int length = array.length();
                from = Math.max(0, Math.min(from, length));
                int n = Math.max(0, Math.min(count, length - from));
                String component = ((ArrayType) array.referenceType()).componentTypeName();
                if (n > 0) {
                    List<Value> values = array.getValues(from, n);
                    for (int i = 0; i < n; ++i) {
                        items.add(variable("[" + (from + i) + "]", "element", component, values.get(i)));
                    }
                }
            } else if (object != null) {
                List<Field> fields = new ArrayList<>();
                for (Field field : object.referenceType().allFields()) {
                    if (!field.isStatic()) {
                        fields.add(field);
                    }
                }
                Map<Field, Value> values = object.getValues(fields);
                for (Field field : fields) {
                    items.add(variable(field.name(), "field", field.typeName(), values.get(field)));
                }
            }
        } catch (ObjectCollectedException e) {
            // Nothing to show any more.
        }
        emit(event("children").put("id", id).put("from", from).put("items", items));
    }

    // ---------------------------------------------------------------- the end

    /** Ends the program (on `stop` or when the editor is gone) and then the helper. */
    private void endProgram() {
        synchronized (this) {
            if (ended) {
                return;
            }
            try {
                server.close();
            } catch (IOException e) {
                // Closed anyway.
            }
            stopping = true;
            if (vm != null) {
                try {
                    vm.exit(1);
                } catch (RuntimeException e) {
                    // Already gone.
                }
            }
            killProgram();
            finish(null);
        }
    }

    private void killProgram() {
        if (pid < 0) {
            return;
        }
        Optional<ProcessHandle> program = ProcessHandle.of(pid);
        if (program.isEmpty()) {
            return;
        }
        if (vm == null) {
            program.get().destroyForcibly();
            return;
        }
        try {
            // Less than the editor gives the helper to end (DebugClient::stop).
            program.get().onExit().get(1, java.util.concurrent.TimeUnit.SECONDS);
        } catch (Exception e) {
            program.get().destroyForcibly();
        }
    }

    /** Says that the program ended and exits; `status` null means: as the program said. */
    private synchronized void finish(Integer status) {
        if (ended) {
            return;
        }
        ended = true;
        Json end = event("ended");
        Integer code = status;
        if (code == null && vm != null && !stopping) {
            if (exitStatus != null) {
                code = exitStatus;
            } else if (died) {
                code = mainThrew ? 1 : 0;
            }
        }
        if (code == null) {
            end.putNull("exitCode");
        } else {
            end.put("exitCode", code);
        }
        emit(end);
        System.exit(0);
    }
}
