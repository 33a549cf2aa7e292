"""Finding a running program's editor on the accessibility bus, for the screen-reader tests."""
import os

import pyatspi
from gi.repository import Atspi


def find(acc, name, depth=0):
    """The first object below `acc` named `name` that has a text."""
    if acc is None or depth > 30:
        return None
    try:
        if acc.name == name and 'Text' in pyatspi.listInterfaces(acc):
            return acc
        for i in range(acc.childCount):
            found = find(acc.getChildAtIndex(i), name, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def ours(acc):
    """Whether `acc` belongs to the program under test: the process VARMO_PID names, when it is
    set (other tests may run programs of the same name on the same bus)."""
    pid = os.environ.get('VARMO_PID')
    try:
        return not pid or acc.get_process_id() == int(pid)
    except Exception:
        return False


def application(app_name):
    """The running application `app_name` under test, or None. Each look asks the bus afresh:
    libatspi keeps what it read (the desktop's applications, an object's children and states),
    and what it read while the program was still starting, or before a part of a window was
    shown, would otherwise stay. Nothing of the application is kept at all: clearing the cache
    does not reach what a reader holds while it listens to events."""
    desktop = pyatspi.Registry.getDesktop(0)
    desktop.clearCache()
    for app in desktop:
        try:
            if app is not None and app.name == app_name and ours(app):
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        except Exception:
            continue
    return None


def describe(app_name, depth=3):
    """What the bus shows, for a failure message: every application with its process, and the
    tree of the one under test down to `depth`."""
    lines = []

    def walk(acc, level):
        try:
            lines.append('  ' * level + '%s %r (%d children)'
                         % (acc.getRoleName(), acc.name, acc.childCount))
            if level < depth:
                for i in range(acc.childCount):
                    walk(acc.getChildAtIndex(i), level + 1)
        except Exception as e:
            lines.append('  ' * level + 'error: %s' % e)

    try:
        # Looked for first: the desktop's first answer in a process can be empty.
        app = application(app_name)
        for other in pyatspi.Registry.getDesktop(0):
            try:
                lines.append('application %r, process %d'
                             % (other.name, other.get_process_id()))
            except Exception as e:
                lines.append('application: error: %s' % e)
        if app is None:
            lines.append('%s (process %s) is not on the bus'
                         % (app_name, os.environ.get('VARMO_PID', '?')))
        else:
            walk(app, 0)
    except Exception as e:
        lines.append('the bus: error: %s' % e)
    return '\n'.join(lines)


def find_editor(app_name, editor_name):
    """The editor `editor_name` of the running application `app_name`, or None."""
    return find(application(app_name), editor_name)
