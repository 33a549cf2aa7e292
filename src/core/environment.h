#pragma once

#include <QProcessEnvironment>

// The environment of every program the editor starts (tools, scripts, the checker helper, the
// document viewer). Java takes the encoding of file names from the locale: under the C locale a
// source whose path holds Cyrillic letters can be neither compiled nor run, and the checker would
// lose the class path. The editor treats every name as UTF-8, so started programs get a UTF-8
// locale when the editor's own locale has another code set.
QProcessEnvironment child_environment();
