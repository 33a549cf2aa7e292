import java.io.IOException;
import java.net.InetAddress;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;

/**
 * Decides whether a connection to the listener comes from the program the editor started: its
 * socket is owned by this helper's user and held by a process of that user whose command line
 * carries this start's token. Reads only /proc; never reads or writes the socket.
 */
final class PeerCheck {
    /** The process that holds the peer's socket, when the check passed. */
    long pid = -1;
    /** Why the connection was refused, when it was. */
    String reason = "";

    private PeerCheck() {}

    static PeerCheck of(Socket socket, int listenPort, String token) {
        PeerCheck check = new PeerCheck();
        check.run(socket, listenPort, token);
        return check;
    }

    private void run(Socket socket, int listenPort, String token) {
        InetAddress peer = socket.getInetAddress();
        byte[] address = peer.getAddress();
        boolean loopback4 = address.length == 4 && address[0] == 127 && address[1] == 0
                && address[2] == 0 && address[3] == 1;
        if (!loopback4) {
            reason = "соединение не с 127.0.0.1: " + peer.getHostAddress();
            return;
        }
        long ownUid = ownUid();
        long[] entry = findSocket(socket.getPort(), listenPort);
        if (entry == null) {
            reason = "соединение не найдено в /proc/net/tcp";
            return;
        }
        if (entry[0] != ownUid) {
            reason = "соединение другого пользователя (uid " + entry[0] + ")";
            return;
        }
        long holder = findHolder(entry[1], ownUid);
        if (holder < 0) {
            reason = "не найден процесс, открывший соединение";
            return;
        }
        if (!hasToken(holder, token)) {
            reason = "соединение не от запущенной программы (процесс " + holder + ")";
            return;
        }
        pid = holder;
    }

    boolean passed() {
        return pid >= 0;
    }

    static long ownUid() {
        try {
            for (String line : Files.readAllLines(Paths.get("/proc/self/status"))) {
                if (line.startsWith("Uid:")) {
                    return Long.parseLong(line.substring(4).trim().split("\\s+")[0]);
                }
            }
        } catch (IOException | RuntimeException e) {
            // Falls through: no uid matches.
        }
        return -2;
    }

    /**
     * The owner uid and inode of the client's end of the connection: the entry whose local port is
     * the peer's port and whose remote port is the listener's. IPv4 sockets are in tcp, sockets of
     * a dual-stack client in tcp6.
     */
    static long[] findSocket(int peerPort, int listenPort) {
        for (String table : new String[] {"/proc/net/tcp", "/proc/net/tcp6"}) {
            List<String> lines;
            try {
                lines = Files.readAllLines(Paths.get(table), StandardCharsets.US_ASCII);
            } catch (IOException e) {
                continue;
            }
            for (int i = 1; i < lines.size(); ++i) {
                String[] f = lines.get(i).trim().split("\\s+");
                if (f.length < 10) {
                    continue;
                }
                if (port(f[1]) == peerPort && port(f[2]) == listenPort && loopback(f[1])) {
                    try {
                        return new long[] {Long.parseLong(f[7]), Long.parseLong(f[9])};
                    } catch (NumberFormatException e) {
                        return null;
                    }
                }
            }
        }
        return null;
    }

    private static int port(String addressAndPort) {
        int colon = addressAndPort.lastIndexOf(':');
        try {
            return Integer.parseInt(addressAndPort.substring(colon + 1), 16);
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    /** 127.0.0.1 as /proc/net writes it, plain or mapped into IPv6. */
    private static boolean loopback(String addressAndPort) {
        String a = addressAndPort.substring(0, addressAndPort.lastIndexOf(':'));
        return a.equals("0100007F") || a.equals("0000000000000000FFFF00000100007F");
    }

    /** The process of `uid` holding the socket with `inode` among its file descriptors, or -1. */
    static long findHolder(long inode, long uid) {
        String link = "socket:[" + inode + "]";
        try (DirectoryStream<Path> processes = Files.newDirectoryStream(Paths.get("/proc"))) {
            for (Path process : processes) {
                String name = process.getFileName().toString();
                if (name.isEmpty() || !Character.isDigit(name.charAt(0))) {
                    continue;
                }
                try {
                    if (((Number) Files.getAttribute(process, "unix:uid")).longValue() != uid) {
                        continue;
                    }
                } catch (IOException | RuntimeException e) {
                    continue;
                }
                try (DirectoryStream<Path> fds = Files.newDirectoryStream(process.resolve("fd"))) {
                    for (Path fd : fds) {
                        try {
                            if (Files.readSymbolicLink(fd).toString().equals(link)) {
                                return Long.parseLong(name);
                            }
                        } catch (IOException | RuntimeException e) {
                            // The descriptor was closed meanwhile.
                        }
                    }
                } catch (IOException | RuntimeException e) {
                    // The process ended, or its descriptors are not ours to read.
                }
            }
        } catch (IOException e) {
            return -1;
        }
        return -1;
    }

    /** Whether the process's command line holds the argument -Dvarmo.debug=TOKEN itself. */
    static boolean hasToken(long pid, String token) {
        byte[] cmdline;
        try {
            cmdline = Files.readAllBytes(Paths.get("/proc/" + pid + "/cmdline"));
        } catch (IOException e) {
            return false;
        }
        String wanted = "-Dvarmo.debug=" + token;
        for (String argument : new String(cmdline, StandardCharsets.UTF_8).split("\0")) {
            if (argument.equals(wanted)) {
                return true;
            }
        }
        return false;
    }
}
