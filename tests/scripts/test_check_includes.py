#!/usr/bin/env python3
"""The include guard fails on upward includes, naming file and line, and
lets through what the rooms' table allows."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

GUARD = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_includes.py"


def run_guard(files):
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        done = subprocess.run([sys.executable, str(GUARD), str(root)], capture_output=True, text=True)
        return done.returncode, done.stdout


class IncludeGuard(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (files, expected exit, expected lines)
            ({"sim/a.cpp": '#include "sim/a.h"\n#include "beam/myBeam.h"\n#include <vector>\n'}, 0, []),
            ({"sample/a.cpp": '// x\n#include "state/globali.h"\n'}, 1,
             ["sample/a.cpp:2: includes state/globali.h"]),
            ({"tools/r.cpp": '#include "records/part.h"\n  #  include "ui/x.h"\n'}, 1,
             ["tools/r.cpp:2: includes ui/x.h"]),
            ({"state/s.h": '#include "tools/simOptions.h"\n'}, 1, ["state/s.h:1: includes tools/simOptions.h"]),
            # The view is handed the GL context; it never asks the application.
            ({"view/v.cpp": '#include "app/mainVarnisk.h"\n'}, 1, ["view/v.cpp:1: includes app/mainVarnisk.h"]),
            ({"view/v.cpp": '#include "app/other.h"\n'}, 1, ["view/v.cpp:1: includes app/other.h"]),
            ({"tests/t.cpp": '#include "app/mainVarnisk.h"\n', "app/m.cpp": '#include "sim/x.h"\n'}, 0, []),
            ({"plugins/m.cpp": '#include "sim/x.h"\n'}, 1, ["plugins/m.cpp: folder 'plugins' is not in the rooms"]),
            # The Python module stands on records/ and below, never on the runner's tools/.
            ({"python/m.cpp": '#include "records/singleRun.h"\n#include "sim/x.h"\n'}, 0, []),
            ({"python/m.cpp": '#include "records/part.h"\n#include "tools/simRun.h"\n'}, 1,
             ["python/m.cpp:2: includes tools/simRun.h"]),
        ]
        for files, status, lines in cases:
            with self.subTest(files=files):
                code, out = run_guard(files)
                self.assertEqual(code, status, out)
                for line in lines:
                    self.assertIn(line, out)
                self.assertEqual(len(out.splitlines()), len(lines), out)


if __name__ == "__main__":
    unittest.main()
