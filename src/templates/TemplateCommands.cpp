/*
 * Runs the "Создать" menu and the scratch-file button on the shared editor. Each template item
 * replaces the whole text as one undo step, and the sum example is inserted instead. The scratch
 * button creates first.java from its template when the file is absent, then loads it. addHandlers
 * registers each action under its command id, so the main window can dispatch to it.
 */
#include "templates/TemplateCommands.h"

#include "core/PlatformError.h"
#include "core/Shared.h"
#include "core/Surface.h"
#include "core/TextFiles.h"
#include "core/Workbench.h"
#include "editing/snippets.h"
#include "editor/SourceEditor.h"
#include "templates/code_templates.h"

#include <QFileInfo>

namespace {

// Each line gets a newline, the last one too: {"a", ""} becomes "a\n\n", and {"a", "b"} becomes
// "a\nb\n".
QByteArray joined(const QByteArrayList& lines) {
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + '\n';
    return text;
}

} // namespace

void TemplateCommands::replaceText(const QByteArrayList& lines) {
    // One undo step: a wrong click does not cost the pupil their program.
    bench_.editor.beginUndoAction();
    bench_.editor.setWholeText(joined(lines));
    bench_.editor.endUndoAction();
}

void TemplateCommands::MenuItem84Click() {
    insert_snippet(bench_.editor, code_templates::sum_lines(), SnippetPlace::BelowCaret);
}

void TemplateCommands::MenuItem10Click() {
    replaceText(code_templates::console_lines());
}

void TemplateCommands::MenuItem11Click() {
    replaceText(code_templates::window_lines());
}

void TemplateCommands::MenuItem45Click() {
    replaceText(code_templates::fx_lines());
}

void TemplateCommands::MenuItem46Click() {
    replaceText(code_templates::input_output_lines());
    // The callback is optional; when it is empty, only the text is replaced.
    if (showInputOutput_)
        showInputOutput_();
}

void TemplateCommands::MenuItem47Click() {
    replaceText(code_templates::applet_lines());
}

void TemplateCommands::SpeedButton17Click() {
    Shared& s = bench_.state;
    // s.list serves as a buffer for the template lines. It is emptied before use, after the write
    // and on a failed write, so it never keeps them afterwards.
    s.list.clear();
    bench_.surface.setMessage(QString());
    // The template lines are converted from UTF-8 one by one before they are written.
    const QString path = s.pr_dir + s.st_p + QLatin1String(code_templates::kScratchFile);

    if (!QFileInfo::exists(path)) {
        s.workdir.enter(s.pr_dir);
        for (const QByteArray& line : code_templates::scratch_lines())
            s.list << QString::fromUtf8(line);
        // Written first and atomically: when it fails, the pupil's text is still there.
        try {
            textfiles::writeLines(path, s.list);
        } catch (const PlatformError&) {
            s.list.clear();
            throw;
        }
        s.list.clear();
    }
    // Read before anything changes: the editor stays as it was when the file cannot be read.
    bench_.editor.loadBytes(textfiles::readBytes(path));
    // These are reached only after a successful read, so a thrown read error also leaves the
    // current file name and folder unchanged.
    s.fullfilename = path;
    s.dirfile = s.pr_dir;
    bench_.surface.setMessage(s.filename);
}

void TemplateCommands::addHandlers(HandlerMap& handlers) {
    handlers.insert(cmd::MenuItem84Click, [this] { MenuItem84Click(); });
    handlers.insert(cmd::MenuItem10Click, [this] { MenuItem10Click(); });
    handlers.insert(cmd::MenuItem11Click, [this] { MenuItem11Click(); });
    handlers.insert(cmd::MenuItem45Click, [this] { MenuItem45Click(); });
    handlers.insert(cmd::MenuItem46Click, [this] { MenuItem46Click(); });
    handlers.insert(cmd::MenuItem47Click, [this] { MenuItem47Click(); });
    handlers.insert(cmd::SpeedButton17Click, [this] { SpeedButton17Click(); });
    // The browser command is registered only when a browser callback was given; the other seven
    // commands are always registered.
    if (showBrowser_)
        handlers.insert(cmd::MenuItem63Click, [this] { showBrowser_(); });
}
