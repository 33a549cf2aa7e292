#pragma once

#include "core/WorkingFolder.h"

#include <QString>
#include <QStringList>

// The program-wide values every command reads and many change, under their system names.
// One instance, owned by the Application and reached through the Workbench. A plain struct on
// purpose.
struct Shared {
    // Fixed names, set once at start.
    QString st_p;
    QString st_bin;
    QString st_lib;
    QString sh_compile_run_fx;
    QString sh_compile_run;
    QString sh_file_run;
    QString sh_file_run_fx;
    QString st_jshell;
    QString st_javac;
    QString st_java;
    QString st_java_gui;
    QString st_version;

    // Paths of the program and of the current file.
    QString pr_path;
    QString pr_dir;
    QString fullfilename;
    QString dirfile;
    QString filename;

    // Facts of the source, set by the compile, run and packaging commands.
    QString packagename;
    QString st_d;

    // Settings (jdk.ini).
    QString dirjdk;
    QString dirfx;
    QString dirjdk8;
    QString terminal;

    // The folder the commands work in: bare file names are written there and started programs
    // run there.
    WorkingFolder workdir;

    // Scratch list: a command that builds a small text file fills it, writes it and clears it.
    QStringList list;

    // How many times a command has saved the current source through the source steps; what
    // follows a command that saves only in some of its uses looks at it.
    quint64 sourceSaves = 0;

    // Sets every fixed name but st_version.
    void setFixedNames();
    static QString version();
};

// The folder of a path: the part before its last "/" or "\", without it; a separator that is
// the first character is kept ("/A.java" gives "/"); a bare name gives "".
QString folder_of(const QString& path);
// The part after the last separator (all of it when there is none).
QString file_name_of(const QString& path);
