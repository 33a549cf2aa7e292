#!/usr/bin/env python3
"""Types a dot after `System.out` (or the text given, then the keys given, such as
ctrl+shift+space) in the editor of a running Varmo-mini, waits for the member list over AT-SPI,
reads its role and its entries' names, presses Down and prints what a screen reader heard about
the newly selected entry."""
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_find import application, describe, find_editor, ours

LIST_NAME = 'Варианты дополнения'


def find_list(acc, depth=0):
    if acc is None or depth > 30:
        return None
    try:
        if acc.name == LIST_NAME and acc.getRole() == pyatspi.ROLE_LIST:
            return acc
        for i in range(acc.childCount):
            found = find_list(acc.getChildAtIndex(i), depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def keys(window_title, *args):
    # Not waited for: the program asks the accessibility registry about each key, and the
    # registry this loop, which must go on meanwhile.
    subprocess.Popen(['xdotool', 'search', '--name', window_title, 'windowfocus', '--sync']
                     + list(args), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    app_name, editor_name, window_title, caret = sys.argv[1:5]
    typed = sys.argv[5] if len(sys.argv) > 5 else 'System.out.'
    chord = sys.argv[6:7]
    heard = []

    def on_event(event):
        try:
            if event.source.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_ITEM) and \
                    ours(event.source):
                heard.append({'type': event.type, 'name': event.source.name})
        except Exception:
            pass

    for kind in ('focus:', 'object:state-changed:focused', 'object:state-changed:selected',
                 'object:selection-changed', 'object:active-descendant-changed'):
        pyatspi.Registry.registerEventListener(on_event, kind)
    state = {'step': 'editor', 'editor': None, 'list': None, 'seen': {},
             'deadline': time.time() + 120, 'status': 1}
    def tick():
        if time.time() > state['deadline']:
            print('stuck at %s: heard %r\n%s' % (state['step'], heard, describe(app_name)),
                  file=sys.stderr)
            pyatspi.Registry.stop()
            return False
        step = state['step']
        if step == 'editor':
            state['editor'] = find_editor(app_name, editor_name)
            if state['editor'] is not None:
                state['editor'].queryComponent().grabFocus()
                state['editor'].queryText().setCaretOffset(int(caret))
                state['step'] = 'type'
        elif step == 'type':
            # Keys can go astray while other programs share the display: typed again (after
            # what did arrive is taken back) until the list shows.
            editor = state['editor']
            editor.queryComponent().grabFocus()
            text = editor.queryText()
            arrived = len(text.getText(int(caret), int(caret) + 40).split('\n')[0])
            text.setCaretOffset(int(caret) + arrived)
            back = ['key', '--repeat', str(arrived), 'BackSpace'] if arrived else []
            # Typed, then the keys after a pause (xdotool's own, between its commands).
            words = ['type', '--delay', '60', typed] if typed else []
            then = ['sleep', '0.3', 'key'] + chord if chord else []
            keys(window_title, *back, *words, *then)
            state['typed'] = time.time()
            state['step'] = 'list'
        elif step == 'list':
            if time.time() - state['typed'] > 8:
                state['step'] = 'type'
                return True
            found = find_list(application(app_name))
            if found is not None and found.childCount >= 2 and \
                    found.getState().contains(pyatspi.STATE_SHOWING):
                state['list'] = found
                state['seen'] = {
                    'role': found.getRoleName(),
                    'names': [found.getChildAtIndex(i).name
                              for i in range(min(found.childCount, 40))],
                }
                heard.clear()
                keys(window_title, 'key', 'Down')
                state['step'] = 'heard'
        elif step == 'heard':
            second = state['seen']['names'][1]
            if any(h['name'] == second for h in heard):
                state['seen']['heard'] = heard
                print(json.dumps(state['seen'], ensure_ascii=False))
                state['status'] = 0
                pyatspi.Registry.stop()
                return False
        return True

    GLib.timeout_add(500, tick)
    pyatspi.Registry.start()
    return state['status']


sys.exit(main())
