#!/usr/bin/python3
"""Waits until the program's status label, read through AT-SPI, shows the text given.
Run with Debian's own python3, which has the gi module that pyatspi needs.
    read_status_atspi.py TEXT"""
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    fail("no " + what + " within %d s" % seconds)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.name == "zhidu"), None)


def status_label(root):
    pending = [root]
    while pending:
        node = pending.pop(0)
        if node.getRole() == pyatspi.ROLE_LABEL and node.description.startswith("状态信息"):
            return node
        if node.getRole() != pyatspi.ROLE_LIST:
            pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return None


expected = sys.argv[1]
label = wait_for("status label", lambda: status_label(wait_for("program on the accessibility bus", program)))
end = time.time() + 20
while label.name != expected:
    if time.time() > end:
        fail("status label '%s', expected '%s'" % (label.name, expected))
    while GLib.MainContext.default().iteration(False):
        pass
    time.sleep(0.2)
print("status label:", label.name)
