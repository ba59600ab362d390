"""What the end-to-end scripts share to read the program's window through AT-SPI, as a screen
reader does. Imported by Debian's own python3, which has the gi module that pyatspi needs."""
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def deliver_events():
    """Delivers the events heard so far, so that the controls read show their last state."""
    while GLib.MainContext.default().iteration(False):
        pass


def wait_for(what, probe, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        deliver_events()
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    fail("no " + what + " within %d s" % seconds)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.name == "zhidu"), None)


def find(root, role, matches):
    """The first control below `root` with `role` that `matches`; a list's rows are not walked."""
    pending = [root]
    while pending:
        node = pending.pop(0)
        if node.getRole() == role and matches(node):
            return node
        if node.getRole() != pyatspi.ROLE_LIST:
            pending.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return None
