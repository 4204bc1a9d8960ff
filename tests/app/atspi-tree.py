"""Walks the accessibility tree of the running program through AT-SPI, as a screen reader (Orca)
does, and checks what it offers: the window a dialog named Sorvane, every box named, the banner
named by its words, and no English besides the program's name. Exits non-zero, saying why, on a
fault. Usage: atspi-tree.py APPLICATION_NAME"""
import re
import sys
import time

import pyatspi


def application(name, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def main():
    app = application(sys.argv[1])
    if app is None:
        sys.exit(f"FAIL: no application {sys.argv[1]!r} on the accessibility bus")
    found = [(node.getRoleName(), node.name) for node in nodes(app)]
    faults = []
    if not any(role == "dialog" and name == "Sorvane" for role, name in found):
        faults.append("the main window is no dialog named 'Sorvane'")
    expected_boxes = ["欢迎", "介绍", "请在下框中输入类似的下载链接：", "关于", "历史"]
    boxes = [name for role, name in found if role == "text"]
    if boxes != expected_boxes:
        faults.append(f"the boxes are named {boxes}, not {expected_boxes}")
    images = [name for role, name in found if role == "image"]
    if len(images) != 1 or "Sorvane" not in images[0]:
        faults.append(f"the banner is named {images}")
    for role, name in found:
        # The program's name, "Sorvane" (the application node carries it as "sorvane"), is no English.
        if re.search("[A-Za-z]", re.sub("sorvane", "", name, flags=re.IGNORECASE)):
            faults.append(f"English reaches the tree: {role} {name!r}")
    for fault in faults:
        print("FAIL:", fault)
    if faults:
        sys.exit(1)
    print(f"{len(found)} nodes, each named as a user would read them")


main()
