"""Screen-reader client: finds the running program on the accessibility bus and works it by name."""

import argparse
import sys
import time

try:
    import pyatspi
except ImportError as error:  # the runner checks this first; kept for a direct start
    print(f"SKIP: pyatspi is not importable: {error}")
    sys.exit(77)

SKIP = 77

# The controls a screen reader must be able to name (captions as the window shows them).
CHECK_BOXES = ["chłodu", "ciepła", "ISO", "IP"]
INPUT_CAPTIONS = ["T wew", "T zew", "V", "g", "i zew", "i naw", "n t", "x 1", "x 2", "N1", "N2",
                  "e 1", "e 2", "e 3"]
RESULT_NAMES = ["Q", "T odz", "Q w", "Q r", "E", "C 1", "C 2", "C R", "oszczędność"]

# Air flows typed into "V" and the "Q" each gives with the built-in start values of cold recovery.
START_Q = "302,500 [kW]"
REPLACED_FLOW, REPLACED_Q = "33000", "605,000 [kW]"
TYPED_FLOW, TYPED_Q = "8250", "151,250 [kW]"


# The window menu's entries as a screen reader names them (without the access keys' marks), the
# feature entries in order and the settings entry last.
WINDOW_MENU_ENTRIES = ["Zapisz przypadek ...", "Otwórz przypadek ...", "Ostatnie przypadki",
                       "Raport ...", "Opłacalność roczna ...", "Powietrze wilgotne ...",
                       "Pomoc ...", "O programie ...", "Konfiguracia parametrów programu ..."]


class Failure(Exception):
    pass


# Texts that labels announced as inserted ("object:text-changed:insert"), as (name, text).
ANNOUNCED = []


# Objects that took the focus ("object:state-changed:focused"), newest last.
FOCUSED = []


def on_focus(event):
    if event.detail1:
        FOCUSED.append(event.source)


def on_text_inserted(event):
    try:
        ANNOUNCED.append((event.source.name, str(event.any_data)))
    except Exception:  # the source may be gone already
        pass


def pump_events():
    """Delivers the accessibility events that have arrived (they come through the GLib loop)."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, timeout):
    """Polls `probe` until it gives a true value; fails with `what` after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except Exception as error:  # an object may vanish or not answer yet while the UI settles
            last = error
        if last and not isinstance(last, Exception):
            return last
        pump_events()
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what} (last: {last!r})")
        time.sleep(0.1)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def descendants(root, limit=5000):
    """All objects below `root`, breadth first, bounded so that a cyclic tree cannot hang."""
    found, queue = [], [root]
    while queue and len(found) < limit:
        node = queue.pop(0)
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                found.append(child)
                queue.append(child)
    return found


def by_role(nodes, role):
    return [n for n in nodes if n.getRole() == role]


def one_named(nodes, role, name):
    matches = [n for n in by_role(nodes, role) if n.name == name]
    if len(matches) != 1:
        raise Failure(f"expected one {pyatspi.Role(role)} named {name!r}, found {len(matches)}")
    return matches[0]


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def expect_text(node, expected, timeout, why):
    wait_for(f"{node.name!r} to read {expected!r} {why}", lambda: text_of(node) == expected,
             timeout)
    print(f"ok: {node.name!r} reads {expected!r} {why}")


def press(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def check_names(nodes):
    boxes = by_role(nodes, pyatspi.ROLE_CHECK_BOX)
    names = sorted(b.name for b in boxes)
    if names != sorted(CHECK_BOXES) or any(not b.description for b in boxes):
        raise Failure(f"check boxes named {names}, each with its hint, expected {CHECK_BOXES}")
    print(f"ok: check boxes {names} are named and described")

    unit_boxes = by_role(nodes, pyatspi.ROLE_COMBO_BOX)
    expected = sorted(f"{caption} – jednostka" for caption in INPUT_CAPTIONS)
    names = sorted(b.name for b in unit_boxes)
    if names != expected:
        raise Failure(f"unit drop-downs named {names}, expected {expected}")
    print(f"ok: {len(unit_boxes)} unit drop-downs are named after their inputs")

    edits = by_role(nodes, pyatspi.ROLE_TEXT)
    names = sorted(e.name for e in edits)
    if names != sorted(INPUT_CAPTIONS):
        raise Failure(f"input edits named {names}, expected {sorted(INPUT_CAPTIONS)}")
    print(f"ok: {len(edits)} input edits are named by their captions")

    for name in RESULT_NAMES:
        label = one_named(nodes, pyatspi.ROLE_LABEL, name)
        if not text_of(label).endswith("]"):
            raise Failure(f"result label {name!r} reads {text_of(label)!r}, not a value with unit")
    print(f"ok: result labels {RESULT_NAMES} are named and read their values")


def run(pid, timeout):
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.childCount  # noqa: B018 - the first call goes over the accessibility bus
    except Exception as error:
        print(f"SKIP: the accessibility registry does not answer: {error}")
        return SKIP

    app = wait_for(f"process {pid} to appear on the accessibility bus",
                   lambda: find_application(pid), timeout)
    print(f"ok: found application {app.name!r} (pid {pid})")
    window = wait_for("the main window", lambda: app.getChildAtIndex(0), timeout)
    nodes = wait_for("the controls of the main window",
                     lambda: (lambda ns: ns if len(by_role(ns, pyatspi.ROLE_COMBO_BOX)) == 14
                              else None)(descendants(window)), timeout)

    flow = one_named(nodes, pyatspi.ROLE_TEXT, "V")
    if flow.description != "Przepływ":
        raise Failure(f"the 'V' edit is described as {flow.description!r}, expected 'Przepływ'")
    print("ok: the 'V' edit is described as 'Przepływ'")
    power = one_named(nodes, pyatspi.ROLE_LABEL, "Q")
    expect_text(power, START_Q, timeout, "with the start values")

    check_names(nodes)
    pyatspi.Registry.registerEventListener(on_text_inserted, "object:text-changed:insert")
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

    # Replacing the whole text, as an assistive tool edits a field.
    if not flow.queryEditableText().setTextContents(REPLACED_FLOW):
        raise Failure("the 'V' edit refused its new text")
    expect_text(flow, REPLACED_FLOW, timeout, "after its text was replaced")
    expect_text(power, REPLACED_Q, timeout, f"after V was set to {REPLACED_FLOW}")
    wait_for(f"the 'Q' label to announce {REPLACED_Q!r}",
             lambda: ("Q", REPLACED_Q) in ANNOUNCED, timeout)
    print(f"ok: the 'Q' label announced its new value {REPLACED_Q!r}")

    # Typing on the keyboard into the focused edit, as the user does. Xvfb runs no window manager
    # to activate the window; a click on the empty bottom bar does what it would do.
    frame = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(frame.x + frame.width // 2, frame.y + frame.height - 10,
                                        "b1c")
    wait_for("the main window to be active",
             lambda: window.getState().contains(pyatspi.STATE_ACTIVE), timeout)
    if not flow.queryComponent().grabFocus():
        raise Failure("the 'V' edit did not take the focus")
    wait_for("the 'V' edit to have the focus",
             lambda: flow.getState().contains(pyatspi.STATE_FOCUSED), timeout)
    print("ok: the 'V' edit has the focus")
    press(0xFF57)  # End
    for _ in REPLACED_FLOW:
        press(0xFF08)  # BackSpace
    expect_text(flow, "", timeout, "after it was emptied with BackSpace")
    for digit in TYPED_FLOW:
        press(ord(digit))
    expect_text(flow, TYPED_FLOW, timeout, "after typing")
    expect_text(power, TYPED_Q, timeout, f"after typing V = {TYPED_FLOW}")

    # The window menu, opened twice with the menu key from a check box (no menu of its own): each
    # opening lists every entry by name, with its access key.
    box = one_named(nodes, pyatspi.ROLE_CHECK_BOX, "ISO")
    if not box.queryComponent().grabFocus():
        raise Failure("the 'ISO' check box did not take the focus")
    wait_for("the 'ISO' check box to have the focus",
             lambda: box.getState().contains(pyatspi.STATE_FOCUSED), timeout)
    for opening in (1, 2):
        place = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(place.x + 2, place.y + place.height // 2, "b3c")
        # A popup menu is no child of the application: a screen reader meets it through the focus
        # of its first entry.
        del FOCUSED[:]
        time.sleep(0.5)
        press(0xFF54)  # Down
        menu = wait_for(f"the window menu to open (opening {opening})",
                        lambda: next((n.parent for n in FOCUSED
                                      if n.getRole() == pyatspi.ROLE_MENU_ITEM), None), timeout)
        items = wait_for(f"the window menu's entries (opening {opening})",
                         lambda: (lambda found: found if all(
                             name in [i.name for i in found] for name in WINDOW_MENU_ENTRIES)
                             else None)(by_role(descendants(menu, 200), pyatspi.ROLE_MENU_ITEM)),
                         timeout)
        named = [i.name for i in items if i.name in WINDOW_MENU_ENTRIES]
        if named != WINDOW_MENU_ENTRIES:
            raise Failure(f"opening {opening}: the window menu names {named}")
        keyless = [i.name for i in items if i.name in WINDOW_MENU_ENTRIES
                   and not i.queryAction().getKeyBinding(0)]
        if keyless:
            raise Failure(f"opening {opening}: entries without an access key: {keyless}")
        print(f"ok: opening {opening} of the window menu names every entry with its access key")
        press(0xFF1B)  # Escape
        wait_for(f"the focus back on the 'ISO' check box (opening {opening})",
                 lambda: box.getState().contains(pyatspi.STATE_FOCUSED), timeout)
    return 0



def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--pid", type=int, required=True, help="process id of the program")
    parser.add_argument("--timeout", type=float, default=20.0, help="seconds for each wait")
    args = parser.parse_args()
    try:
        result = run(args.pid, args.timeout)
    except Failure as failure:
        print(f"FAIL: {failure}")
        return 1
    if result == 0:
        print("PASS: a screen reader finds, types into and reads back the main window and its menu")
    return result


if __name__ == "__main__":
    sys.exit(main())
