#!/usr/bin/python3
"""Waits until the program's status label, read through AT-SPI, shows the text given.
Run with Debian's own python3, which has the gi module that pyatspi needs.
    read_status_atspi.py TEXT"""
import sys
import time

import pyatspi

from atspi_reading import deliver_events, fail, find, program, wait_for

expected = sys.argv[1]
app = wait_for("program on the accessibility bus", program)
label = wait_for("status label", lambda: find(app, pyatspi.ROLE_LABEL, lambda n: n.description.startswith("状态信息")))
end = time.time() + 20
while label.name != expected:
    if time.time() > end:
        fail("status label '%s', expected '%s'" % (label.name, expected))
    deliver_events()
    time.sleep(0.2)
print("status label:", label.name)
