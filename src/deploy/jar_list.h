#pragma once

#include <QString>
#include <QStringList>

// The Jar+ list as the jar build and the list's own commands see it: the entries in order,
// replaced as a whole or added to at the end. The Jar+ window holds it.
class JarList {
public:
    virtual ~JarList() = default;
    virtual QStringList entries() const = 0;
    virtual void setEntries(const QStringList& entries) = 0;
    virtual void append(const QString& entry) = 0;
};
