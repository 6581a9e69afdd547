#!/usr/bin/python3
"""Starts Kestrova and reads its window as a screen reader does, over the AT-SPI bus.

Every control that takes the keyboard and is on screen must have a name (or, for a drop-down,
a label it is labelled by) and a role that says what it is; the bar at the bottom must offer the
three pages as page tabs, the shown one selected, and changing page through a tab's action must
show that page. Exits with 1 and the reasons when any of that fails.
"""

import os
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:
    print("SKIP: python3-pyatspi is not installed (scripts/setup.sh installs it)")
    sys.exit(77)

NAMELESS_ROLES = {pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID, pyatspi.ROLE_FILLER,
                  pyatspi.ROLE_PANEL, pyatspi.ROLE_REDUNDANT_OBJECT}


def wait_for(what, find, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    raise SystemExit(f"timed out waiting for {what}")


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def nodes(node):
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from nodes(child)


def labelled_name(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for target in range(relation.getNTargets()):
                name = relation.getTarget(target).name
                if name:
                    return name
    return ""


def problems_of(app):
    problems = []
    focusable = 0
    for node in nodes(app):
        states = node.getState()
        if not (states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING)):
            continue
        focusable += 1
        what = f"{node.getRoleName()} '{node.name}'"
        name = node.name or labelled_name(node)
        if node.getRole() == pyatspi.ROLE_COMBO_BOX and not labelled_name(node):
            problems.append(f"{what} is labelled by nothing")
        if not name.strip():
            problems.append(f"{what} has no name")
        if node.getRole() in NAMELESS_ROLES:
            problems.append(f"{what} has no role")
    if focusable < 3:
        problems.append(f"only {focusable} controls take the keyboard")
    return problems


def named(app, role, name):
    for node in nodes(app):
        if node.getRole() == role and node.name == name and \
                node.getState().contains(pyatspi.STATE_SHOWING):
            return node
    return None


def press(node):
    node.queryAction().doAction(0)


def page_tabs(app):
    return [node for node in nodes(app) if node.getRole() == pyatspi.ROLE_PAGE_TAB]


def main():
    program = os.path.abspath(sys.argv[1])
    scratch = tempfile.mkdtemp(prefix="kestrova-atspi-")
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    process = subprocess.Popen([program], cwd=scratch, env=environment)
    try:
        app = wait_for("the application on the bus", lambda: application(process.pid))
        tabs = wait_for("the page tabs", lambda: page_tabs(app))
        problems = []
        names = [tab.name for tab in tabs]
        if names != ["Animals", "Breeds", "Settings"]:
            problems.append(f"the page tabs are {names}")
        if not tabs[0].getState().contains(pyatspi.STATE_SELECTED):
            problems.append("the shown page's tab is not selected")
        problems += [f"Animals: {p}" for p in problems_of(app)]

        # The editor, opened and left by the actions of its buttons.
        press(wait_for("the add button", lambda: named(app, pyatspi.ROLE_PUSH_BUTTON,
                                                       "Add New Animal")))
        wait_for("the editor", lambda: named(app, pyatspi.ROLE_TEXT, "Name, required"))
        time.sleep(0.5)
        problems += [f"Animal editor: {p}" for p in problems_of(app)]
        press(named(app, pyatspi.ROLE_PUSH_BUTTON, "Cancel"))
        wait_for("the list again", lambda: not named(app, pyatspi.ROLE_TEXT, "Name, required"))

        # Every page, reached as a screen reader user reaches it.
        for index, page in ((1, "Breeds"), (2, "Settings")):
            press(tabs[index])
            wait_for(f"the {page} tab selected",
                     lambda: page_tabs(app)[index].getState().contains(pyatspi.STATE_SELECTED))
            time.sleep(0.5)
            problems += [f"{page}: {p}" for p in problems_of(app)]

        if problems:
            print("\n".join(problems))
            return 1
        print("every control is named and every page reached")
        return 0
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()


if __name__ == "__main__":
    sys.exit(main())
