import com.sun.jdi.connect.spi.ClosedConnectionException;
import com.sun.jdi.connect.spi.Connection;
import java.io.DataInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.io.OutputStream;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * A JDWP connection over a socket this helper accepted and checked itself, so that JDI talks only
 * to the program the editor started. JDWP packets start with their whole length, 32-bit big-endian.
 */
final class SocketConnection extends Connection {
    private static final byte[] HANDSHAKE = "JDWP-Handshake".getBytes(StandardCharsets.US_ASCII);

    private final Socket socket;
    private final DataInputStream in;
    private final OutputStream out;
    private final Object readLock = new Object();
    private final Object writeLock = new Object();
    private volatile boolean closed;

    SocketConnection(Socket socket) throws IOException {
        this.socket = socket;
        socket.setTcpNoDelay(true);
        in = new DataInputStream(socket.getInputStream());
        out = socket.getOutputStream();
    }

    /** The debugger's side of the JDWP handshake: it writes the word and reads it back. */
    void handshake(int timeoutMs) throws IOException {
        socket.setSoTimeout(timeoutMs);
        out.write(HANDSHAKE);
        out.flush();
        byte[] answer = new byte[HANDSHAKE.length];
        in.readFully(answer);
        if (!Arrays.equals(answer, HANDSHAKE)) {
            throw new IOException("no JDWP handshake");
        }
        socket.setSoTimeout(0);
    }

    @Override
    public byte[] readPacket() throws IOException {
        if (closed) {
            throw new ClosedConnectionException();
        }
        synchronized (readLock) {
            try {
                int first = in.read();
                if (first < 0) {
                    return new byte[0];
                }
                byte[] rest = new byte[3];
                in.readFully(rest);
                int length = (first << 24) | ((rest[0] & 0xff) << 16) | ((rest[1] & 0xff) << 8)
                        | (rest[2] & 0xff);
                if (length < 11) {
                    throw new IOException("bad JDWP packet length " + length);
                }
                byte[] packet = new byte[length];
                packet[0] = (byte) first;
                System.arraycopy(rest, 0, packet, 1, 3);
                in.readFully(packet, 4, length - 4);
                return packet;
            } catch (EOFException e) {
                return new byte[0];
            } catch (IOException e) {
                if (closed) {
                    throw new ClosedConnectionException();
                }
                throw e;
            }
        }
    }

    @Override
    public void writePacket(byte[] packet) throws IOException {
        if (closed) {
            throw new ClosedConnectionException();
        }
        if (packet.length < 11) {
            throw new IllegalArgumentException("JDWP packet too short");
        }
        int length = ((packet[0] & 0xff) << 24) | ((packet[1] & 0xff) << 16)
                | ((packet[2] & 0xff) << 8) | (packet[3] & 0xff);
        if (length != packet.length) {
            throw new IllegalArgumentException("JDWP packet length does not match");
        }
        synchronized (writeLock) {
            try {
                out.write(packet);
                out.flush();
            } catch (IOException e) {
                if (closed) {
                    throw new ClosedConnectionException();
                }
                throw e;
            }
        }
    }

    @Override
    public void close() throws IOException {
        closed = true;
        socket.close();
    }

    @Override
    public boolean isOpen() {
        return !closed;
    }
}
