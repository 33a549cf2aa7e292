/*
 * Fixed names and texts for the help commands and the About window. The path helpers only join
 * strings around folder_of.
 */
#include "about/help_rules.h"

#include "core/Shared.h"

namespace help {

QStringList browsers() {
    // This order is the order open_document tries them in; Attempts::Single uses only the first.
    return {QStringLiteral("chromium-browser"), QStringLiteral("chromium")};
}

QString desktop_opener() {
    return QStringLiteral("xdg-open");
}

QString document_path(const QString& prPath, const QString& stP, const QString& fileName) {
    // Plain concatenation: with stP "/" this equals document_folder(prPath) + fileName.
    return folder_of(prPath) + stP + QStringLiteral("doc/") + fileName;
}

QString document_folder(const QString& prPath) {
    return folder_of(prPath) + QStringLiteral("/doc/");
}

QString viewer_failed(const QString& fileName, int exitCode) {
    // Example: ("jlink_command.pdf", 3) names «jlink_command.pdf» and the code 3.
    return QStringLiteral("Не удалось открыть документ «%1»: программа просмотра завершилась с "
                          "кодом %2. Установите программу для просмотра PDF.")
        .arg(fileName)
        .arg(exitCode);
}

QStringList about_lines() {
    return {
        QStringLiteral("Программа предоставляется «как есть», без каких-либо гарантий."),
        QStringLiteral("Свободная программа: её можно бесплатно копировать, изменять и "
                       "распространять."),
        QStringLiteral("Varmo- простой школьный редактор java файлов."),
        QStringLiteral("Сборки: Linux x86-64 (64 бит)."),
        QStringLiteral("     "),
    };
}

QStringList participants_lines() {
    const QString team = QStringLiteral("команда Varmo-mini");
    return {
        QStringLiteral("Координатор проекта - ") + team,
        QStringLiteral("Программирование - ") + team,
        QStringLiteral("Тестирование  - ") + team,
        QStringLiteral("              - ") + team,
        QStringLiteral("              - ") + team,
    };
}

} // namespace help
