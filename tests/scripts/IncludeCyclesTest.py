#!/usr/bin/env python3
"""The include-cycle scan on small source trees: what it reports and what it lets pass."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-include-cycles.py")

# Each case: files of a tree (path -> its include lines), whether the scan fails, and texts its
# output must hold.
CASES = [
    ("a chain of units",
     {"a/A.h": [], "a/A.cpp": ["A.h"], "a/B.h": ["A.h"], "a/B.cpp": ["B.h", "A.h"],
      "a/C.cpp": ["B.h"]},
     False, ["no include cycles"]),
    ("two units whose sources include each other's header",
     {"ui/Form.h": [], "ui/Form.cpp": ["Form.h", "Menu.h"], "ui/Menu.h": [],
      "ui/Menu.cpp": ["Menu.h", "Form.h"]},
     True, ["include cycle: ui/Form, ui/Menu", "ui/Menu.cpp:3: #include \"Form.h\"", "ui/Form.cpp:3: #include \"Menu.h\""]),
    ("a ring of three through headers",
     {"x/P.h": ["Q.h"], "x/Q.h": ["R.h"], "x/R.h": [], "x/R.cpp": ["P.h"]},
     True, ["include cycle: x/P, x/Q, x/R"]),
    ("a ring across folders, named with a folder",
     {"core/Value.h": [], "core/Value.cpp": ["view/Show.h"], "view/Show.h": ["core/Value.h"]},
     True, ["core/Value, view/Show"]),
    ("a header and its source are one unit, not a ring",
     {"m/Doc.h": [], "m/Doc.cpp": ["Doc.h"]},
     False, ["no include cycles"]),
    ("includes outside the tree are not followed",
     {"w/Dialog.h": ["QDialog", "ui_Dialog.h"], "w/Dialog.cpp": ["Dialog.h", "ui_Dialog.h"]},
     False, ["no include cycles"]),
]


def write_tree(root, files):
    for path, includes in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write("// a source of the tree\n")
            for include in includes:
                out.write(f'#include "{include}"\n')


class IncludeCyclesTest(unittest.TestCase):
    def test_cases(self):
        for name, files, fails, texts in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                run = subprocess.run([sys.executable, SCRIPT, "."], cwd=root, text=True,
                                     capture_output=True, check=False)
                self.assertEqual(run.returncode, 1 if fails else 0, run.stdout + run.stderr)
                for text in texts:
                    self.assertIn(text, run.stdout)

    def test_a_missing_folder_is_refused(self):
        run = subprocess.run([sys.executable, SCRIPT, "/nonexistent/zarvik"], text=True,
                             capture_output=True, check=False)
        self.assertEqual(run.returncode, 2)
        self.assertIn("no folder", run.stderr)


if __name__ == "__main__":
    unittest.main()
