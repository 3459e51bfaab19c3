#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kelvandar. Arguments are passed
# to the program. On first start the program creates the demo databases and
# prints its data folder.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'MSG'
No display found (DISPLAY and WAYLAND_DISPLAY are not set).
Start it under a virtual display, for example:
    xvfb-run -a bash scripts/run.sh

نمایشگری پیدا نشد (DISPLAY و WAYLAND_DISPLAY تعریف نشده‌اند).
برنامه را زیر یک نمایشگر مجازی اجرا کنید، برای نمونه:
    xvfb-run -a bash scripts/run.sh
MSG
    exit 1
fi

bash "$here/setup.sh"
# The program alone: the test programs are built by the test command.
bash "$here/build.sh" kelvandar

exec "${BUILD_DIR:-build}/src/kelvandar" "$@"
