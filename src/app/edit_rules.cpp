#include "app/edit_rules.h"

#include "core/source_inspection.h"

#include <algorithm>

QList<LineInsertion> stop_insertions(const QByteArrayList& lines, int caretLine) {
    static const QByteArray importLine = "import java.util.Scanner;";
    static const QByteArrayList waitLines = {
        "    //остановка закрытия окна",
        "    Scanner s = new Scanner(System.in);",
        "    s.nextLine();",
    };

    const int count = int(lines.size());
    const PackageDeclaration package = scan_package(lines);
    // Both places as indexes into `lines`: the line that will come right after the insertion.
    const int importAt = package.found ? package.line + 1 : 0;
    const int waitAt = std::clamp(caretLine, 0, count);

    QList<LineInsertion> out;
    if (importAt <= waitAt) {
        out.append({importAt, importLine});
        for (int i = 0; i < waitLines.size(); ++i)
            out.append({waitAt + 1 + i, waitLines.at(i)});
    } else {
        for (int i = 0; i < waitLines.size(); ++i)
            out.append({waitAt + i, waitLines.at(i)});
        out.append({importAt + int(waitLines.size()), importLine});
    }
    return out;
}
