#!/usr/bin/env python3
"""Reads and works the recovery bar of a running Varmo-mini over AT-SPI, the way a screen-reader
user does: its text and buttons as the bus shows them, the buttons reached with the keyboard and
pressed with Space, and what the reader heard meanwhile.

    read_recovery_atspi.py APP EDITOR WINDOW STEP...

WINDOW is the X window id of the program's main window, which xdotool gives the keys. The steps
run in order:
    focus-editor   the focus is put in the editor (as a screen reader does it)
    type=TEXT      types TEXT at the end of the editor's text with real key events; when a key
                   went astray (xdotool remaps a key for each letter that the keyboard map lacks,
                   and a busy program may read a key by the next letter's map), what arrived is
                   taken back with BackSpace and the text typed again
    bar=REGEX      waits until the bar is shown with a text that matches REGEX; notes the bar,
                   its text and its buttons
    press=NAME     moves the focus to the bar's button NAME by keys (Ctrl+Tab out of the editor,
                   then Tab), noting where the focus went on the way, and presses Space
    heard=REGEX    waits until a label of the program told of a new name that matches REGEX
    hidden         waits until the bar is no longer shown
    text=FILE      waits until the editor's text is that of FILE (UTF-8, without its last LF)
    message=REGEX  waits until the message line's text matches REGEX
Prints one JSON object: the bars seen, the focus paths, the events heard, the editor's text and
the message line's text at the end."""
import json
import re
import subprocess
import sys
import threading
import time

import pyatspi
from gi.repository import GLib

from atspi_find import application, describe, find_editor, ours

BAR_NAME = 'Несохранённый текст'
MESSAGE_LINE = 'Сообщения'


def find_bar(acc, depth=0):
    """The bar, when it is shown."""
    if acc is None or depth > 30:
        return None
    try:
        if acc.name == BAR_NAME and acc.getState().contains(pyatspi.STATE_SHOWING) and \
                acc.childCount >= 3:
            return acc
        for i in range(acc.childCount):
            found = find_bar(acc.getChildAtIndex(i), depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def parts(bar):
    """The bar's label and buttons."""
    label, buttons = None, []
    for i in range(bar.childCount):
        child = bar.getChildAtIndex(i)
        if child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            buttons.append(child)
        elif child.getRole() == pyatspi.ROLE_LABEL:
            label = child
    return label, buttons


def whole_text(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def main():
    app_name, editor_name, window = sys.argv[1:4]
    steps = sys.argv[4:]
    seen = {'bars': [], 'paths': [], 'heard': []}
    state = {'step': 0, 'focus': None, 'pressing': None, 'deadline': time.time() + 90,
             'status': 1}

    def on_name(event):
        try:
            if ours(event.source) and event.source.getRole() == pyatspi.ROLE_LABEL:
                seen['heard'].append({'type': event.type, 'name': event.source.name})
        except Exception:
            pass

    def on_focus(event):
        try:
            if event.detail1 == 1 and ours(event.source):
                state['focus'] = event.source.name
                if state['pressing'] is not None:
                    state['pressing'].append(event.source.name)
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(on_name, 'object:property-change:accessible-name')
    pyatspi.Registry.registerEventListener(on_focus, 'object:state-changed:focused')

    def keys(*args):
        # Not waited for: the program asks the accessibility registry about each key, and the
        # registry this loop, which must go on meanwhile.
        subprocess.Popen(['xdotool', 'windowfocus', '--sync', window, 'key'] + list(args),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def in_turn(commands):
        # One after the other, beside this loop (see keys()).
        def run():
            for command in commands:
                subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        threading.Thread(target=run, daemon=True).start()

    def done_with_step():
        state['step'] += 1
        state['deadline'] = time.time() + 90
        state.pop('sent', None)
        return True

    def tick():
        if state['step'] >= len(steps):
            app = application(app_name)
            editor = find_editor(app_name, editor_name)
            seen['text'] = whole_text(editor) if editor is not None else None
            message = find_editor(app_name, MESSAGE_LINE)
            seen['message'] = whole_text(message) if message is not None else None
            seen['bar_shown'] = find_bar(app) is not None
            print(json.dumps(seen, ensure_ascii=False))
            state['status'] = 0
            pyatspi.Registry.stop()
            return False
        step = steps[state['step']]
        kind, _, value = step.partition('=')
        if time.time() > state['deadline']:
            print('stuck at %s: focus %r, heard %r\n%s'
                  % (step, state['focus'], seen['heard'], describe(app_name, 12)),
                  file=sys.stderr)
            pyatspi.Registry.stop()
            return False
        if kind == 'focus-editor':
            # The window gets the X focus first: no window manager runs to give it.
            if 'sent' not in state:
                state['sent'] = True
                subprocess.Popen(['xdotool', 'windowfocus', '--sync', window],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                return True
            editor = find_editor(app_name, editor_name)
            if editor is not None and editor.queryComponent().grabFocus():
                if state['focus'] == editor_name or \
                        editor.getState().contains(pyatspi.STATE_FOCUSED):
                    state['focus'] = editor_name
                    return done_with_step()
        elif kind == 'type':
            editor = find_editor(app_name, editor_name)
            if editor is None:
                return True
            now = whole_text(editor)
            if 'before' not in state:
                state['before'] = now
                state['attempts'] = 0
            typed = now[len(state['before']):] if now.startswith(state['before']) else None
            if typed == value:
                state.pop('before')
                return done_with_step()
            if state.get('seen_text') != now:
                # Still arriving.
                state['seen_text'] = now
                state['stable_since'] = time.time()
                if 'sent' in state:
                    return True
            if 'sent' in state and time.time() - state['stable_since'] < 2:
                return True
            state['attempts'] += 1
            if state['attempts'] > 6 or typed is None:
                state['deadline'] = 0
                return True
            focus = ['xdotool', 'windowfocus', '--sync', window]
            commands = [focus + ['key', 'ctrl+End']]
            if typed:
                commands.append(focus + ['key', '--delay', '20', '--repeat', str(len(typed)),
                                         'BackSpace'])
            commands.append(focus + ['type', '--delay', '60', value])
            state['sent'] = True
            in_turn(commands)
            seen.setdefault('typing_attempts', 0)
            seen['typing_attempts'] += 1
        elif kind == 'bar':
            bar = find_bar(application(app_name))
            if bar is None:
                return True
            label, buttons = parts(bar)
            if label is None or not re.fullmatch(value, label.name):
                return True
            seen['bars'].append({
                'role': bar.getRoleName(),
                'text': label.name,
                'label_role': label.getRoleName(),
                'buttons': [{'name': b.name, 'role': b.getRoleName(),
                             'focusable': b.getState().contains(pyatspi.STATE_FOCUSABLE)}
                            for b in buttons],
            })
            return done_with_step()
        elif kind == 'press':
            if state['pressing'] is None:
                state['pressing'] = []
                seen['paths'].append(state['pressing'])
                state['presses'] = 0
            if state['focus'] == value:
                keys('space')
                state['pressing'] = None
                return done_with_step()
            # One key a tick, once the focus it moved is known.
            if state.get('sent') == state['focus']:
                return True
            state['sent'] = state['focus']
            state['presses'] += 1
            if state['presses'] > 8:
                state['deadline'] = 0
            elif state['focus'] == editor_name:
                keys('ctrl+Tab')
            else:
                keys('Tab')
        elif kind == 'heard':
            if any(re.fullmatch(value, h['name'] or '') for h in seen['heard']):
                return done_with_step()
        elif kind == 'hidden':
            if find_bar(application(app_name)) is None:
                return done_with_step()
        elif kind == 'text':
            with open(value, encoding='utf-8') as f:
                expected = f.read()
            if expected.endswith('\n'):
                expected = expected[:-1]
            editor = find_editor(app_name, editor_name)
            if editor is not None and whole_text(editor) == expected:
                return done_with_step()
        elif kind == 'message':
            line = find_editor(app_name, MESSAGE_LINE)
            if line is not None and re.fullmatch(value, whole_text(line), re.S):
                return done_with_step()
        else:
            print('unknown step %r' % step, file=sys.stderr)
            pyatspi.Registry.stop()
            return False
        return True

    GLib.timeout_add(300, tick)
    pyatspi.Registry.start()
    return state['status']


sys.exit(main())
