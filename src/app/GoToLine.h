#pragma once

#include "core/Handlers.h"

struct Workbench;

// Go to line (Ctrl+G): asks for a line number and puts the caret at the start of that line, in
// view; a number beyond the text, below 1 or no number at all is answered with a message and
// nothing moves. Adds MainMenu1_Edit_GoToLineClick.
void go_to_line(Workbench& bench);
void add_go_to_line_handler(Workbench& bench, HandlerMap& handlers);
