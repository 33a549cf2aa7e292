#pragma once

#include <QByteArrayList>
#include <QStringList>

class SourceEditor;

// The example projects of the template browser: their titles, in catalogue order, and their
// texts, and how an example is written into the browser's preview.
namespace sampler {

// The five titles, in catalogue order.
QStringList titles();
// The lines of example `number` (1 to 5); empty for any other number.
QByteArrayList example_lines(int number);

// Empties the preview and appends the lines of example `number`.
void show_example(SourceEditor& preview, int number);

} // namespace sampler
