#pragma once

#include <optional>

#include "core/Handlers.h"

#include <functional>
#include <utility>

class JarList;
struct Workbench;

// The main window's jar commands: build the jar, write the standard manifest, open the Jar+
// window.
class JarCommands {
public:
    JarCommands(Workbench& bench, JarList& jarList, std::function<void()> showJarWindow)
        : bench_(bench), jarList_(jarList), showJarWindow_(std::move(showJarWindow)) {}

    // "Собрать jar файл": the text check, then build_jar.
    void SpeedButton3Click();
    // "Создать Манифест": writes META-INF/MANIFEST.MF beside the source and leaves the working
    // directory in META-INF.
    void SpeedButton19Click();
    // "Добавить в jar файл" (and the menu's "Добавить в jar архив"): shows the Jar+ window
    // modally.
    void SpeedButton18Click();

    void addHandlers(HandlerMap& handlers);

private:
    Workbench& bench_;
    JarList& jarList_;
    std::function<void()> showJarWindow_;
};

// The Jar+ window's commands on its list: reload from file_dir.ini, add a file or a folder by
// its own name, save. file_dir.ini lies in the source folder (the working directory when there
// is no source file).
class JarListCommands {
public:
    JarListCommands(Workbench& bench, JarList& jarList) : bench_(bench), jarList_(jarList) {}

    // The window opens: the list becomes the lines of file_dir.ini when the file exists.
    void FormActivate();
    // "+ Файл": a file chooser in the source folder; the picked file's path below the source
    // folder is appended ("pic.png", "img/pic.png"); a file elsewhere is refused with a message.
    void BitBtn1Click();
    // "+ Папка": the same with a folder chooser.
    void BitBtn2Click();
    // "Сохранить": the list is written to file_dir.ini, replacing it.
    void Button2Click();

    // The path of file_dir.ini the window reads and writes now.
    QString listFilePath() const;

    void addHandlers(HandlerMap& handlers);

private:
    void addPicked(const std::optional<QString>& picked);

    Workbench& bench_;
    JarList& jarList_;
};
