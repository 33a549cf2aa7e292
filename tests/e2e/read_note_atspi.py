#!/usr/bin/env python3
"""Waits for the editor of a running Varmo-mini over AT-SPI, gives it the focus and presses F4
(next compile-error mark) until the editor's accessible description holds the tip at the caret
(the mark's message, or that there are no errors), and prints it and the description-change
events it heard from the editor."""
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_find import describe, find_editor, ours


def main():
    app_name, editor_name, window_title = sys.argv[1], sys.argv[2], sys.argv[3]
    heard = []

    def on_description(event):
        try:
            if event.source.name == editor_name and ours(event.source):
                heard.append(event.type)
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(on_description,
                                           'object:property-change:accessible-description')
    state = {'focused': False, 'editor': None, 'deadline': time.time() + 90, 'status': 1}

    def tick():
        if time.time() > state['deadline']:
            print('no message at the caret: heard %r\n%s' % (heard, describe(app_name)),
                  file=sys.stderr)
            pyatspi.Registry.stop()
            return False
        if state['editor'] is None:
            state['editor'] = find_editor(app_name, editor_name)
            return True
        description = state['editor'].description
        if description and heard:
            print(json.dumps({'description': description, 'heard': heard}, ensure_ascii=False))
            state['status'] = 0
            pyatspi.Registry.stop()
            return False
        # The toolbar holds the focus at start: the focus is put in the editor the way a screen
        # reader does it. The marks come once the check on opening has answered; until then F4
        # waits for it.
        if not state['focused']:
            state['focused'] = state['editor'].queryComponent().grabFocus()
        # Not waited for here: the program asks the accessibility registry about each key, and
        # the registry this loop, which must go on meanwhile.
        subprocess.Popen(['xdotool', 'search', '--name', window_title, 'windowfocus', '--sync',
                          'key', 'F4'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return True

    GLib.timeout_add(700, tick)
    pyatspi.Registry.start()
    return state['status']


sys.exit(main())
