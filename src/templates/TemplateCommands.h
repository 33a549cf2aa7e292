#pragma once

#include "core/Handlers.h"

#include <QByteArrayList>
#include <functional>

struct Workbench;

// The "Создать" menu and the scratch-file button: templates that replace the text, the sum
// example inserted below the caret, and "first.java" in the program's folder.
class TemplateCommands {
public:
    // `showInputOutput` shows the input/output panel and checks its menu item, without
    // reloading the panel's files; `showBrowser` opens the project template browser.
    TemplateCommands(Workbench& bench, std::function<void()> showInputOutput,
                     std::function<void()> showBrowser)
        : bench_(bench), showInputOutput_(std::move(showInputOutput)),
          showBrowser_(std::move(showBrowser)) {}

    void MenuItem84Click(); // the sum example, below the caret line
    void MenuItem10Click(); // console
    void MenuItem11Click(); // window
    void MenuItem45Click(); // JavaFX
    void MenuItem46Click(); // input/output, and the panel shows
    void MenuItem47Click(); // applet
    // Opens "first.java" of the program's folder; creates it from the scratch template first
    // when it does not exist. The editor and the current file change only once the file has
    // been written and read.
    void SpeedButton17Click();

    void addHandlers(HandlerMap& handlers);

private:
    void replaceText(const QByteArrayList& lines);

    Workbench& bench_;
    std::function<void()> showInputOutput_;
    std::function<void()> showBrowser_;
};
