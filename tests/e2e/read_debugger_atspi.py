#!/usr/bin/env python3
"""Debugs the open program of a running Varmo-mini with the keys alone and reads it over
AT-SPI as a screen reader does.

    read_debugger_atspi.py APP EDITOR WINDOW_TITLE BREAKPOINT_LINE STEPPED_LINE ARRAY_NAME

From the first line it presses Down to BREAKPOINT_LINE and F5 three times (set, clear, set),
then F6 and, once stopped, F8; it hears what the editor announces (its accessible description)
and reads the panel's variables tree and call stack after the step. Then it leaves the editor
with Ctrl+Tab and presses Tab until the variables tree has the focus, Down until the row of
ARRAY_NAME is current, and Right to open it; it reads the elements that appear. Prints one JSON
object: what was heard, the roles and item names of the tree and the list, the Tab presses and
the opened node's children."""
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_find import application, describe, find_editor, ours

TREE_NAME = 'Переменные'
STACK_NAME = 'Стек вызовов'


def find_named(acc, name, roles, depth=0):
    if acc is None or depth > 40:
        return None
    try:
        if acc.name == name and acc.getRole() in roles:
            return acc
        for i in range(acc.childCount):
            found = find_named(acc.getChildAtIndex(i), name, roles, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def item_names(acc):
    """The names of the items below a list or tree, in order, each once (a tree's row has a cell
    per column, each named for the whole row)."""
    names = []
    try:
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None or child.getRole() in (pyatspi.ROLE_TABLE_COLUMN_HEADER,
                                                    pyatspi.ROLE_COLUMN_HEADER):
                continue
            if child.name and child.name not in names:
                names.append(child.name)
    except Exception:
        pass
    return names


KEYS = []


def keys(window_title, *args):
    # Not waited for: the program asks the accessibility registry about each key, and the
    # registry this loop, which must go on meanwhile.
    KEYS.append(subprocess.Popen(['xdotool', 'search', '--name', window_title, 'windowfocus',
                                  '--sync', 'key', '--delay', '150'] + list(args),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))


def typing():
    """Whether keys sent before are still on their way: the next keys wait for them, so that a
    key is never pressed again before its release."""
    return any(k.poll() is None for k in KEYS)


def main():
    app_name, editor_name, window_title = sys.argv[1:4]
    breakpoint_line, stepped_line = int(sys.argv[4]), int(sys.argv[5])
    array_name = sys.argv[6]
    heard = []
    focus = []

    def on_description(event):
        try:
            if event.source.name == editor_name and ours(event.source):
                said = event.source.description
                if said:
                    heard.append(said)
        except Exception:
            pass

    def on_focus(event):
        try:
            if ours(event.source) and event.detail1 == 1:
                focus.append('%s %s' % (event.source.getRoleName(), event.source.name))
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(on_description,
                                           'object:property-change:accessible-description')
    pyatspi.Registry.registerEventListener(on_focus, 'object:state-changed:focused')
    out = {'heard': heard, 'focus': focus}
    state = {'step': 'editor', 'editor': None, 'tree': None, 'deadline': time.time() + 150,
             'status': 1, 'since': time.time(), 'heard': 0, 'focus': 0, 'tabs': 0, 'downs': 0}

    def told(text):
        """Whether `text` was announced since the step began."""
        return text in heard[state['heard']:]

    def go(step):
        state['step'] = step
        state['since'] = time.time()
        state['heard'] = len(heard)

    def tick():
        if time.time() > state['deadline']:
            print('stuck at %s: %s\n%s' % (state['step'], json.dumps(out, ensure_ascii=False),
                                           describe(app_name, 8)), file=sys.stderr)
            pyatspi.Registry.stop()
            return False
        if typing():
            return True
        step = state['step']
        if step == 'editor':
            state['editor'] = find_editor(app_name, editor_name)
            if state['editor'] is not None and state['editor'].queryComponent().grabFocus():
                keys(window_title, *(['Down'] * (breakpoint_line - 1) + ['F5']))
                go('set')
        elif step == 'set' and told('Точка останова на строке %d поставлена' % breakpoint_line):
            keys(window_title, 'F5')
            go('cleared')
        elif step == 'cleared' and told('Точка останова на строке %d снята' % breakpoint_line):
            keys(window_title, 'F5')
            go('set again')
        elif step == 'set again' and told('Точка останова на строке %d поставлена'
                                          % breakpoint_line):
            keys(window_title, 'F6')
            go('stopped')
        elif step == 'stopped' and told('Остановка: строка %d.' % breakpoint_line):
            keys(window_title, 'F8')
            go('stepped')
        elif step == 'stepped' and told('Остановка: строка %d.' % stepped_line):
            # The panel was made at the first start: the bus is asked afresh.
            app = application(app_name)
            tree = find_named(app, TREE_NAME, (pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE))
            stack = find_named(app, STACK_NAME, (pyatspi.ROLE_LIST,))
            if tree is not None and stack is not None and item_names(stack):
                state['tree'] = tree
                out['tree role'] = tree.getRoleName()
                out['tree items'] = item_names(tree)
                out['stack role'] = stack.getRoleName()
                out['stack items'] = item_names(stack)
                state['focus'] = len(focus)
                out['focus before leaving'] = len(focus)
                keys(window_title, 'ctrl+Tab')
                go('tab')
        elif step == 'tab':
            # Each key's focus change is waited for (a key may be slow to come when the
            # registry waits for another program), so no Tab goes past the tree.
            moved = len(focus) > state['focus']
            if 'tree ' + TREE_NAME in focus[state['focus']:]:
                out['tabs'] = state['tabs']
                # The first row is current; Down goes to the next.
                state['focus'] = len(focus)
                state['downs'] = 1
                keys(window_title, 'Down')
                go('down')
            elif (moved or time.time() - state['since'] > 10) and state['tabs'] < 20:
                state['tabs'] += 1
                state['focus'] = len(focus)
                keys(window_title, 'Tab')
                state['since'] = time.time()
        elif step == 'down':
            moved = len(focus) > state['focus']
            current = [f for f in focus[state['focus']:]
                       if f.startswith('table cell %s = ' % array_name)]
            if current:
                out['array row'] = current[-1]
                keys(window_title, 'Right')
                go('opened')
            elif (moved or time.time() - state['since'] > 10) and state['downs'] < 20:
                state['downs'] += 1
                state['focus'] = len(focus)
                keys(window_title, 'Down')
                state['since'] = time.time()
        elif step == 'opened':
            items = item_names(state['tree'])
            elements = [n for n in items if n.startswith('[')]
            if elements:
                out['elements'] = elements
                out['tree items after'] = items
                out['focus'] = focus
                print(json.dumps(out, ensure_ascii=False))
                state['status'] = 0
                pyatspi.Registry.stop()
                return False
        return True

    GLib.timeout_add(300, tick)
    pyatspi.Registry.start()
    return state['status']


sys.exit(main())
