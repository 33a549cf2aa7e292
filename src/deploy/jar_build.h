#pragma once

class JarList;
struct Workbench;

// Builds the jar of the current source: enters the source folder, reloads the Jar+ list from
// file_dir.ini there when the file exists, saves the source, writes MYMANIFEST.MF and starts
// the JDK's jar tool in a new terminal window on the manifest, the compiled classes and the
// Jar+ entries, showing the command in the message line. Does not wait for the tool. The caller
// has made the text check.
void build_jar(Workbench& bench, JarList& jarList);
