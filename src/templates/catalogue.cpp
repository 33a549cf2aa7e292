/*
 * Scans the list once, copying matching titles; an empty text returns the input list unchanged.
 */
#include "templates/catalogue.h"

QStringList filter_titles(const QStringList& titles, const QString& text) {
    if (text.isEmpty())
        return titles;
    QStringList matching;
    for (const QString& title : titles)
        if (title.contains(text, Qt::CaseSensitive))
            matching << title;
    return matching;
}
