#!/usr/bin/env bash
# Fails when a source file (.h/.cpp under engine game app tests bench samples) differs from the
# style in .clang-format, and lists those files. `tools/check-format.sh --fix` rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."

FOLDERS=(engine game app tests bench samples)
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}

fix=0
case "${1:-}" in
  "") ;;
  --fix) fix=1 ;;
  *) echo "usage: tools/check-format.sh [--fix]" >&2; exit 2 ;;
esac

if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  echo "check-format: $CLANG_FORMAT not found; tools/install-deps.sh installs it (Debian package clang-format)" >&2
  exit 1
fi
# Versions format differently; the one that formatted the tree is the one to check it with.
version=$("$CLANG_FORMAT" --version | sed -E 's/.*version ([0-9.]+).*/\1/')

mapfile -d '' files < <(find "${FOLDERS[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no source files under ${FOLDERS[*]}" >&2
  exit 1
fi

if [ "$fix" -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$CLANG_FORMAT" -i --style=file
  echo "check-format: formatted ${#files[@]} files with clang-format $version"
  exit 0
fi

# One dry run over all files; a file that differs is named in "FILE:LINE:COL: error: ..." lines.
set +e
report=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$CLANG_FORMAT" --dry-run -Werror --style=file 2>&1)
status=$?
set -e
differ=$(printf '%s\n' "$report" | sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error: .*clang-format-violations.*/\1/p' | sort -u)

if [ -n "$differ" ]; then
  count=$(printf '%s\n' "$differ" | wc -l)
  echo "check-format: $count of ${#files[@]} files differ from .clang-format (clang-format $version):"
  printf '%s\n' "$differ" | sed 's/^/  /'
  echo "Fix them all with: tools/check-format.sh --fix   (or one file: $CLANG_FORMAT -i FILE)"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  # clang-format failed for another reason (a bad .clang-format, an unreadable file): show why.
  printf '%s\n' "$report" >&2
  echo "check-format: clang-format failed (exit status $status)" >&2
  exit 1
fi
echo "check-format: all ${#files[@]} files match .clang-format (clang-format $version)"
