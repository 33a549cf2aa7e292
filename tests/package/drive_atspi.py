#!/usr/bin/env python3
"""Drives a running Varmo-mini as a pupil would: finds controls by their accessible names over
AT-SPI and clicks them with real X input (xdotool), types into fields and reads them back.

    drive_atspi.py STEP...      each step one argument, words separated by '|':
      click|WINDOW|NAME     click the first showing control NAME in the top-level window
                            named WINDOW ('*': any window), in tree order
      set|WINDOW|NAME|TEXT  put TEXT into the field NAME
      read|WINDOW|NAME      print NAME=its text, on one line (a line break as \\n)
      key|KEYS...           press keys (xdotool key)
      window|TITLE|SECONDS  wait for a window of that title anywhere; print window=TITLE
      sleep|SECONDS

The X display for xdotool is taken from VARMO_X_DISPLAY: DISPLAY stays unset, so that the
accessibility bus is found through the session bus of the user who runs this."""
import os
import subprocess
import sys
import time

import pyatspi

APP = 'Varmo-mini'


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def find(acc, name, want, depth=0):
    if acc is None or depth > 40:
        return None
    try:
        if acc.name == name and showing(acc) and want(acc):
            return acc
        for i in range(acc.childCount):
            found = find(acc.getChildAtIndex(i), name, want, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def locate(window, name, want=lambda acc: True, timeout=40):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != APP:
                continue
            for i in range(app.childCount):
                top = app.getChildAtIndex(i)
                if window != '*' and (top is None or top.name != window):
                    continue
                found = find(top, name, want)
                if found is not None:
                    return found
        time.sleep(0.5)
    raise SystemExit(f'not found: {name!r} in window {window!r}')


def xdotool(*words):
    env = dict(os.environ, DISPLAY=os.environ['VARMO_X_DISPLAY'])
    subprocess.run(['xdotool', *words], env=env, check=True)


def has_text(acc):
    """A field or the editor, not the label that names it."""
    return 'Text' in pyatspi.listInterfaces(acc) and acc.getRole() != pyatspi.ROLE_LABEL


def main():
    for step in sys.argv[1:]:
        words = step.split('|')
        what = words[0]
        if what == 'click':
            target = locate(words[1], words[2])
            box = target.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            xdotool('mousemove', str(box.x + box.width // 2), str(box.y + box.height // 2),
                    'click', '1')
            time.sleep(1)
        elif what == 'set':
            target = locate(words[1], words[2], has_text)
            target.queryEditableText().setTextContents(words[3])
            time.sleep(0.3)
        elif what == 'read':
            target = locate(words[1], words[2], has_text)
            text = target.queryText()
            content = text.getText(0, text.characterCount).replace('\n', '\\n')
            print(f'{words[2]}={content}', flush=True)
        elif what == 'key':
            xdotool('key', *words[1:])
            time.sleep(0.5)
        elif what == 'window':
            title, seconds = words[1], float(words[2])
            deadline = time.time() + seconds
            env = dict(os.environ, DISPLAY=os.environ['VARMO_X_DISPLAY'])
            while time.time() < deadline:
                found = subprocess.run(['xdotool', 'search', '--name', f'^{title}$'], env=env,
                                       capture_output=True, text=True).stdout.strip()
                if found:
                    print(f'window={title}', flush=True)
                    break
                time.sleep(1)
        elif what == 'sleep':
            time.sleep(float(words[1]))
        else:
            raise SystemExit(f'unknown step {step!r}')
    return 0


sys.exit(main())
