#!/usr/bin/env python3
"""Opens a context menu in a running Varmo-mini and reads it over AT-SPI as a screen reader
finds it: the shown popup menu anywhere in the application's tree, its role, its parent and its
shown items' names and roles, then presses Down and prints the menu item that the focus event named.

Arguments: the program's name, the editor's name, the main window's title, then where:
  editor-key    Shift+F10 in the editor;
  editor-mouse  a right click in the editor;
  parameters    the toolbar's «Параметры» pressed, then Shift+F10 on the window's grid."""
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_find import application, describe, find_editor, ours

PARAMETERS = 'Параметры'


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def find_shown(acc, role, name=None, depth=0):
    """The first object below `acc` of `role` (named `name`, when given) that is shown; hidden
    parts of the tree are passed over."""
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


def keys(window_title, *args):
    # Not waited for: the program asks the accessibility registry about each key, and the
    # registry this loop, which must go on meanwhile.
    subprocess.Popen(['xdotool', 'search', '--name', window_title, 'windowfocus', '--sync']
                     + list(args), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def right_click(acc):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.Popen(['xdotool', 'mousemove', '--sync', str(x + w // 3), str(y + h // 3),
                      'click', '3'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    app_name, editor_name, window_title, where = sys.argv[1:5]
    heard = []
    # What has the focus now (role, name), and when Tab was last pressed.
    focus = {'now': None, 'tab': 0}

    def on_focus(event):
        try:
            if not ours(event.source):
                return
            focus['now'] = (event.source.getRole(), event.source.name)
            focus['tab'] = 0
            if event.source.getRole() == pyatspi.ROLE_MENU_ITEM:
                heard.append(event.source.name)
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(on_focus, 'focus:')
    state = {'step': 'start', 'target': None, 'title': window_title, 'seen': {},
             'deadline': time.time() + 120, 'status': 1, 'asked': 0}

    def open_menu():
        target = state['target']
        if where != 'parameters':
            target.queryComponent().grabFocus()
        if where == 'editor-mouse':
            right_click(target)
        else:
            keys(state['title'], 'key', 'shift+F10')
        state['asked'] = time.time()
        state['step'] = 'menu'

    def tick():
        if time.time() > state['deadline']:
            print('stuck at %s (last error %s): heard %r\n%s'
                  % (state['step'], state.get('error'), heard, describe(app_name, 6)),
                  file=sys.stderr)
            pyatspi.Registry.stop()
            return False
        step = state['step']
        if step == 'start':
            editor = find_editor(app_name, editor_name)
            if editor is None:
                return True
            if where == 'parameters':
                button = find_shown(application(app_name), pyatspi.ROLE_PUSH_BUTTON, PARAMETERS)
                if button is None:
                    return True
                button.queryComponent().grabFocus()
                keys(window_title, 'key', 'space')
                state['title'] = PARAMETERS
                state['step'] = 'window'
            else:
                state['target'] = editor
                open_menu()
        elif step == 'window':
            window = find_shown(application(app_name), pyatspi.ROLE_DIALOG, PARAMETERS)
            grid = find_shown(window, pyatspi.ROLE_TABLE, PARAMETERS) if window else None
            if grid is None:
                return True
            # Tab to the grid, as a keyboard user gets there: a key at a time, each after the
            # focus event of the one before.
            if focus['now'] == (pyatspi.ROLE_TABLE, PARAMETERS):
                state['target'] = grid
                open_menu()
            elif time.time() - focus['tab'] > 3:
                focus['tab'] = time.time()
                keys(state['title'], 'key', 'Tab')
        elif step == 'menu':
            # A key or click can go astray while the window is still settling: asked again.
            if time.time() - state['asked'] > 8:
                open_menu()
                return True
            menu = find_shown(application(app_name), pyatspi.ROLE_POPUP_MENU)
            if menu is None or menu.childCount == 0:
                return True
            # Its items on the screen (the menu also holds the hidden ones).
            items = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
            items = [i for i in items if i.getRole() != pyatspi.ROLE_SEPARATOR and showing(i)]
            state['seen'] = {
                'role': menu.getRoleName(),
                'parent': menu.parent.getRoleName() if menu.parent else '',
                'names': [i.name for i in items],
                'roles': sorted({i.getRoleName() for i in items}),
                'selected': [i.name for i in items
                             if i.getState().contains(pyatspi.STATE_FOCUSED)],
            }
            heard.clear()
            keys(state['title'], 'key', 'Down')
            state['step'] = 'heard'
        elif step == 'heard':
            # The item Down moved to (a focus event of the item selected at the start may come
            # late).
            moved = [h for h in heard if h not in state['seen']['selected']]
            if moved:
                state['seen']['heard'] = moved[-1]
                print(json.dumps(state['seen'], ensure_ascii=False))
                state['status'] = 0
                keys(state['title'], 'key', 'Escape')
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
