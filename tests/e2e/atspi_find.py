"""Finding a running program's editor on the accessibility bus, for the screen-reader tests."""
import os

import pyatspi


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
    """The running application `app_name` under test, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == app_name and ours(app):
            return app
    return None


def find_editor(app_name, editor_name):
    """The editor `editor_name` of the running application `app_name`, or None."""
    return find(application(app_name), editor_name)
