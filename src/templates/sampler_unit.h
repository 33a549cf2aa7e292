#pragma once

#include <QByteArrayList>
#include <QStringList>

class SourceEditor;

// The example projects of the template browser: their titles, in catalogue order, and their
// texts. The show_shablon routines write an example into the browser's preview.
namespace sampler {

// The five titles, in catalogue order.
QStringList titles();
// The lines of example `number` (1 to 5); empty for any other number.
QByteArrayList example_lines(int number);

// Each empties the preview and appends the lines of its example.
void show_shablon1(SourceEditor& preview);
void show_shablon2(SourceEditor& preview);
void show_shablon3(SourceEditor& preview);
void show_shablon4(SourceEditor& preview);
void show_shablon5(SourceEditor& preview);

} // namespace sampler
