#!/usr/bin/env python3
"""Searches in a running Varmo-mini with the keys and reads the find bar's result over AT-SPI
as a screen reader does: Ctrl+F and a text that is not there, then Ctrl+H, the text to replace
and the replacement, and «Заменить все». For each result it prints the result label's text and
name, the control of the bar that has the focus with its description, and the events the labels
sent and the description changes; and the name of the button inside the search field.

Arguments: the program's name, the editor's name, the main window's title, the text that is
not there, the text to replace, the replacement."""
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_find import application, describe, find_editor, ours

BAR = 'Поиск'
FIELD = 'Найти'
REPLACE_FIELD = 'Заменить на'
REPLACE_ALL = 'Заменить все'


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def find_shown(acc, role, name=None, depth=0):
    """The first shown object below `acc` of `role` (named `name`, when given)."""
    if acc is None or depth > 30:
        return None
    try:
        if acc.getRole() == role and (name is None or acc.name == name) and showing(acc):
            return acc
        if depth > 0 and not showing(acc):
            return None
        for i in range(acc.childCount):
            found = find_shown(acc.getChildAtIndex(i), role, name, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def keys(window_title, *args):
    # Not waited for: the program asks the accessibility registry about each key, and the
    # registry this loop, which must go on meanwhile.
    subprocess.Popen(['xdotool', 'search', '--name', window_title, 'windowfocus', '--sync']
                     + list(args), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    app_name, editor_name, window_title, missing, old, new = sys.argv[1:7]
    heard = []

    def on_event(event):
        try:
            if not ours(event.source):
                return
            if event.source.getRole() == pyatspi.ROLE_LABEL or 'description' in event.type:
                data = event.any_data if isinstance(event.any_data, str) else ''
                heard.append({'type': event.type, 'role': event.source.getRoleName(),
                              'name': event.source.name, 'data': data})
        except Exception:
            pass

    for kind in ('object:text-changed', 'object:property-change'):
        pyatspi.Registry.registerEventListener(on_event, kind)
    state = {'step': 'editor', 'bar': None, 'asked': 0, 'seen': {},
             'deadline': time.time() + 120, 'status': 1}

    def bar():
        return find_shown(application(app_name), pyatspi.ROLE_FRAME, BAR)

    def result_label(b):
        """The label beside the field that shows the result (named by it while it shows one)."""
        for i in range(b.childCount):
            c = b.getChildAtIndex(i)
            if c.getRole() == pyatspi.ROLE_LABEL and c.name not in ('Найти:', 'Заменить на:'):
                return c
        return None

    def read_result(b, expected):
        label = result_label(b)
        if label is None or text_of(label) != expected:
            return None
        focused = [b.getChildAtIndex(i) for i in range(b.childCount)]
        focused += [c.getChildAtIndex(i) for c in focused for i in range(c.childCount)]
        focused = [c for c in focused if c.getState().contains(pyatspi.STATE_FOCUSED)]
        return {'text': text_of(label), 'name': label.name,
                'focused': [c.name for c in focused],
                'description': [c.description for c in focused], 'heard': list(heard)}

    def tick():
        if time.time() > state['deadline']:
            print('stuck at %s (last error %s): heard %r\n%s'
                  % (state['step'], state.get('error'), heard, describe(app_name, 8)),
                  file=sys.stderr)
            pyatspi.Registry.stop()
            return False
        step = state['step']
        if step == 'editor':
            editor = find_editor(app_name, editor_name)
            if editor is not None:
                editor.queryComponent().grabFocus()
                keys(window_title, 'key', 'ctrl+f')
                state['asked'] = time.time()
                state['step'] = 'bar'
        elif step == 'bar':
            b = bar()
            if b is None:
                if time.time() - state['asked'] > 8:
                    state['step'] = 'editor'
                return True
            field = find_shown(b, pyatspi.ROLE_TEXT, FIELD)
            if field is not None and field.getState().contains(pyatspi.STATE_FOCUSED):
                clear = find_shown(field, pyatspi.ROLE_PUSH_BUTTON)
                state['seen']['clear'] = clear.name if clear is not None else None
                heard.clear()
                keys(window_title, 'key', 'ctrl+a', 'type', missing)
                state['step'] = 'missing'
        elif step == 'missing':
            seen = read_result(bar(), 'Не найдено')
            if seen is not None:
                state['seen']['missing'] = seen
                keys(window_title, 'key', 'ctrl+h')
                state['step'] = 'replace'
        elif step == 'replace':
            b = bar()
            replace = find_shown(b, pyatspi.ROLE_TEXT, REPLACE_FIELD) if b else None
            if replace is None:
                return True
            field = find_shown(b, pyatspi.ROLE_TEXT, FIELD)
            if not field.getState().contains(pyatspi.STATE_FOCUSED):
                field.queryComponent().grabFocus()
                return True
            keys(window_title, 'key', 'ctrl+a', 'type', old)
            state['step'] = 'typed'
        elif step == 'typed':
            b = bar()
            if text_of(find_shown(b, pyatspi.ROLE_TEXT, FIELD)) != old:
                return True
            replace = find_shown(b, pyatspi.ROLE_TEXT, REPLACE_FIELD)
            if not replace.getState().contains(pyatspi.STATE_FOCUSED):
                replace.queryComponent().grabFocus()
                return True
            keys(window_title, 'key', 'ctrl+a', 'type', new)
            state['step'] = 'replacement'
        elif step == 'replacement':
            b = bar()
            if text_of(find_shown(b, pyatspi.ROLE_TEXT, REPLACE_FIELD)) != new:
                return True
            # The button pressed with the keyboard, as a screen-reader user does.
            button = find_shown(b, pyatspi.ROLE_PUSH_BUTTON, REPLACE_ALL)
            if not button.getState().contains(pyatspi.STATE_FOCUSED):
                button.queryComponent().grabFocus()
                return True
            heard.clear()
            keys(window_title, 'key', 'space')
            state['step'] = 'replaced'
        elif step == 'replaced':
            seen = read_result(bar(), 'Заменено совпадений: 1')
            if seen is not None:
                state['seen']['replaced'] = seen
                state['seen']['text'] = text_of(find_editor(app_name, editor_name))
                print(json.dumps(state['seen'], ensure_ascii=False))
                state['status'] = 0
                pyatspi.Registry.stop()
                return False
        return True

    def tick_on():
        # The tree can change under a look (a part hidden or made anew meanwhile): that look
        # is taken again at the next tick.
        try:
            return tick()
        except Exception as e:
            state['error'] = repr(e)
            return True

    GLib.timeout_add(500, tick_on)
    pyatspi.Registry.start()
    return state['status']


sys.exit(main())
