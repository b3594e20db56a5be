"""matplotlib for the figures: found, run again under Debian's interpreter, or installed."""
from __future__ import annotations

import os
import shutil
import subprocess
import sys


def _system_python_has_matplotlib():
    """The Debian interpreter, when it is not this one and can import matplotlib."""
    sys_py = "/usr/bin/python3"
    if not os.path.exists(sys_py) or os.path.realpath(sys.executable) == os.path.realpath(sys_py):
        return None
    ok = subprocess.run([sys_py, "-c", "import matplotlib"], capture_output=True).returncode == 0
    return sys_py if ok else None


def ensure_matplotlib():
    """Import matplotlib with the Agg backend. When it is missing: run again under the
    system interpreter if that one has it, else install python3-matplotlib with apt-get
    (as root, or through sudo) and use it."""
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        sys_py = _system_python_has_matplotlib()
        if sys_py is None:
            sudo = [] if os.geteuid() == 0 else ["sudo"]
            if sudo and shutil.which("sudo") is None:
                sys.exit("python3-matplotlib is missing and neither root nor sudo is available")
            print("Installing python3-matplotlib with apt-get ...", file=sys.stderr)
            env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
            subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
            subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "python3-matplotlib"],
                           check=True, env=env)
            sys_py = _system_python_has_matplotlib()
        if sys_py is not None:
            os.execv(sys_py, [sys_py, os.path.abspath(sys.argv[0])] + sys.argv[1:])
        import importlib
        importlib.invalidate_caches()
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    return plt
