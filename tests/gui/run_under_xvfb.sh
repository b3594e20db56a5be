#!/bin/sh
# Runs a command on the current display, or on a private Xvfb when there is none.
# Software OpenGL keeps the pictures the same on every machine.
LIBGL_ALWAYS_SOFTWARE=1
export LIBGL_ALWAYS_SOFTWARE
if [ -n "$DISPLAY" ] && [ -z "$VARNISK_FORCE_XVFB" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
