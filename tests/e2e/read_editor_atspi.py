#!/usr/bin/env python3
"""Finds the editor of a running Varmo-mini over AT-SPI and prints what a screen reader reads:
its text, its caret offset, and the caret offset after moving it there over AT-SPI."""
import json
import sys
import time

import pyatspi

from atspi_find import describe, find_editor


def main():
    app_name, editor_name, move_to = sys.argv[1], sys.argv[2], int(sys.argv[3])
    # As long as the other readers wait: a sanitized build under load starts slowly.
    deadline = time.time() + 120
    while time.time() < deadline:
        editor = find_editor(app_name, editor_name)
        if editor is not None:
            text = editor.queryText()
            before = text.caretOffset
            content = text.getText(0, text.characterCount)
            text.setCaretOffset(move_to)
            time.sleep(0.2)
            after = text.caretOffset
            line = text.getTextAtOffset(move_to, pyatspi.TEXT_BOUNDARY_LINE_START)
            print(json.dumps({'text': content, 'caret': before, 'moved': after,
                              'line': line[0]}, ensure_ascii=False))
            return 0
        time.sleep(0.5)
    print('editor not found\n' + describe(app_name), file=sys.stderr)
    return 1


sys.exit(main())
