#!/usr/bin/python3
"""Reads the program's window through AT-SPI, as a screen reader does: finds the search box, the
count label and the hit list by role and name, types a search, and reads the count and the rows.
Run with Debian's own python3, which has the gi module that pyatspi needs."""
import time

import pyatspi

from atspi_reading import fail, find, program, wait_for


def count_text(label):
    return label.name if label.name.startswith("总共") and label.name.endswith("道") else None


app = wait_for("program on the accessibility bus", program)
search_box = wait_for("search box", lambda: find(app, pyatspi.ROLE_TEXT, lambda n: n.name == "搜索"))
hit_list = find(app, pyatspi.ROLE_LIST, lambda n: n.name == "搜索结果")
# The count label keeps its changing text as its name; its description says what it is.
count_label = find(app, pyatspi.ROLE_LABEL, lambda n: n.description.startswith("搜索结果数量"))
if hit_list is None or count_label is None:
    fail("the hit list or the count label is missing")
for control in (search_box, hit_list, count_label):
    if not control.description:
        fail("%s has no description" % control.getRoleName())
first = wait_for("first count", lambda: count_text(count_label))
print("at start:", first, "with", hit_list.childCount, "rows")

# What a screen reader hears: the names that change, and whose they are.
announced = []
pyatspi.Registry.registerEventListener(
    lambda event: announced.append((event.source.description, event.source.name)),
    "object:property-change:accessible-name")

# The text goes in through the text interface, Enter through the keyboard, as a user would type.
search_box.queryEditableText().setTextContents("STBWS")
search_box.queryComponent().grabFocus()
time.sleep(0.3)
pyatspi.Registry.generateKeyboardEvent(0xFF0D, None, pyatspi.KEY_SYM)  # Return
after = wait_for("count after the search", lambda: (lambda t: t if t and t != first else None)(count_text(count_label)))
rows = [hit_list.getChildAtIndex(i).name for i in range(hit_list.childCount)]
print("after STBWS:", after, rows)
if after != "总共%d道" % len(rows):
    fail("the count %s does not match %d rows" % (after, len(rows)))
if not any("【菩提本无树】" in row for row in rows):
    fail("the help example is not among the rows")
if search_box.queryText().getText(0, -1) != "STBWS":
    fail("the search box does not read back the search")
wait_for("announcement of the new count", lambda: (count_label.description, after) in announced)
print("announced:", announced)
