/*
 * Copies the system environment and sets LC_ALL to C.UTF-8 when the current locale's code set is
 * not UTF-8.
 */
#include "core/environment.h"

#include <langinfo.h>

QProcessEnvironment child_environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (qstrcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}
