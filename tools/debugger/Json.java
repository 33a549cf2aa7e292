import java.util.List;

/** A JSON object written field by field; values are strings, numbers, booleans, null or JSON. */
final class Json {
    private final StringBuilder text = new StringBuilder("{");
    private boolean first = true;

    private Json key(String name) {
        if (!first) {
            text.append(',');
        }
        first = false;
        quote(text, name);
        text.append(':');
        return this;
    }

    Json put(String name, String value) {
        key(name);
        if (value == null) {
            text.append("null");
        } else {
            quote(text, value);
        }
        return this;
    }

    Json put(String name, long value) {
        key(name).text.append(value);
        return this;
    }

    Json put(String name, boolean value) {
        key(name).text.append(value);
        return this;
    }

    Json putNull(String name) {
        key(name).text.append("null");
        return this;
    }

    /** A field whose value is already JSON text. */
    Json raw(String name, String json) {
        key(name).text.append(json);
        return this;
    }

    Json put(String name, Json value) {
        return raw(name, value.end());
    }

    Json put(String name, List<Json> values) {
        key(name);
        text.append('[');
        for (int i = 0; i < values.size(); ++i) {
            if (i > 0) {
                text.append(',');
            }
            text.append(values.get(i).end());
        }
        text.append(']');
        return this;
    }

    /** The object's text; may be asked more than once. */
    String end() {
        return text.toString() + "}";
    }

    static void quote(StringBuilder out, String s) {
        out.append('"');
        for (int i = 0; i < s.length(); ++i) {
            char c = s.charAt(i);
            switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                boolean loneSurrogate = Character.isSurrogate(c)
                        && !(Character.isHighSurrogate(c) && i + 1 < s.length()
                                && Character.isLowSurrogate(s.charAt(i + 1)))
                        && !(Character.isLowSurrogate(c) && i > 0
                                && Character.isHighSurrogate(s.charAt(i - 1)));
                if (c < 0x20 || loneSurrogate || c == 0x2028 || c == 0x2029) {
                    out.append(String.format("\\u%04x", (int) c));
                } else {
                    out.append(c);
                }
            }
        }
        out.append('"');
    }
}
