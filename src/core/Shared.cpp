/*
 * Fills the fixed names and gives the version text, and splits a path at its last separator, which
 * may be "/" or "\".
 */
#include "core/Shared.h"

void Shared::setFixedNames() {
    st_p = QStringLiteral("/");
    st_bin = QStringLiteral("/bin/");
    st_lib = QStringLiteral("/lib");
    sh_compile_run_fx = QStringLiteral("0_compile_run_fx.sh");
    sh_compile_run = QStringLiteral("0_compile_run.sh");
    sh_file_run = QStringLiteral("0_file_run.sh");
    sh_file_run_fx = QStringLiteral("0_file_run_fx.sh");
    st_jshell = QStringLiteral("jshell");
    st_javac = QStringLiteral("javac");
    st_java = QStringLiteral("java");
    st_java_gui = QStringLiteral("java");
}

QString Shared::version() {
    return QStringLiteral("Версия: 2.0.01 ");
}

static qsizetype last_separator(const QString& path) {
    // The later of the two separators wins. It is -1 when the path has neither, so file_name_of
    // then takes the whole path from index 0.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString folder_of(const QString& path) {
    const qsizetype sep = last_separator(path);
    if (sep < 0)
        return QString();
    if (sep == 0)
        return path.left(1);
    return path.left(sep);
}

QString file_name_of(const QString& path) {
    return path.mid(last_separator(path) + 1);
}
