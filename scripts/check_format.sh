#!/usr/bin/env bash
# Checks the house style without changing anything: every C++ source file against .clang-format, and
# the scene files (assets/scene/*.json but the animation files) against tools/scene/format_scene.py.
# Prints each file that differs and how to fix it; exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
mapfile -d '' sources < <(find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
unformatted=()
for file in "${sources[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "format: these C++ files differ from .clang-format (fix with clang-format -i FILE):"
    printf '  %s\n' "${unformatted[@]}"
    status=1
fi

scenes=()
for file in assets/scene/*.json; do
    case "$(basename "$file")" in
    *animations*) ;; # animation files keep their compact one-line tracks
    *) scenes+=("$file") ;;
    esac
done
if ! python3 tools/scene/format_scene.py --check "${scenes[@]}"; then
    echo "format: fix the scene files above with tools/scene/format_scene.py FILE"
    status=1
fi
exit $status
