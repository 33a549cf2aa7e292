"""Finding a running program's editor on the accessibility bus, for the screen-reader tests."""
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


def find_editor(app_name, editor_name):
    """The editor `editor_name` of the running application `app_name`, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == app_name:
            found = find(app, editor_name)
            if found is not None:
                return found
    return None
