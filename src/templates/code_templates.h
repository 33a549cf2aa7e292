#pragma once

#include <QByteArrayList>

// The starting texts of the "Создать" menu and of the scratch file, line by line (UTF-8, with
// their leading and trailing blanks; the window template has two tab-indented lines).
namespace code_templates {

// Console program, class Shablon, 14 lines.
QByteArrayList console_lines();
// Scratch file "first.java", class first, 13 lines.
QByteArrayList scratch_lines();
// Sum of two integers, class Sum, 17 lines; inserted below the caret line.
QByteArrayList sum_lines();
// Swing window, class HelloWorldGUI, 29 lines.
QByteArrayList window_lines();
// JavaFX application, class HelloWorldApplicationFX, 36 lines.
QByteArrayList fx_lines();
// Reads two integers from "input.txt" and writes their sum to "output.txt", class Main, 24 lines.
QByteArrayList input_output_lines();
// Applet, class BasicAppletExample, 18 lines.
QByteArrayList applet_lines();

// The scratch file's name in the program's folder.
inline constexpr char kScratchFile[] = "first.java";

} // namespace code_templates
