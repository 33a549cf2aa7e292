#pragma once

#include <QString>
#include <QStringList>

// The filter of the template browser: the titles in which `text` occurs as it is written
// (case-sensitive, character for character, no pattern), in catalogue order; an empty text
// gives the whole catalogue.
QStringList filter_titles(const QStringList& titles, const QString& text);
