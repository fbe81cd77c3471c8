#!/usr/bin/env bash
# Set-up, build, run and test Mizuhane on Debian 12.
#   ./mizuhane.sh run [--with-input-method]   install what is missing, build, start the editor
#   ./mizuhane.sh test                        install what is missing, build, run every test headless
set -euo pipefail
cd "$(dirname "$0")"

# Build and test tools, libraries, and what the tests look at.
PACKAGES=(
  cmake ninja-build g++ pkg-config           # build
  qt6-base-dev libx11-dev libgl-dev          # Qt 6 Widgets, PrintSupport and DBus, X11 lock lights
  libicu-dev                                 # Shift_JIS and the other Japanese encodings
  libcups2-dev                               # hands a finished print job to CUPS
  zlib1g-dev                                 # CRC-32 of recovery files and of saves in place, at the speed of the disk
  qt6-translations-l10n                      # Qt's own dialogs in Japanese
  fonts-noto-cjk                             # a Japanese font with a 1:2 monospace face
  fonts-liberation2                          # Liberation Serif: Times New Roman's metrics, for the version dialog
  libbenchmark-dev                           # benchmarks
  poppler-utils                              # pdftotext: reads back printed pages in tests
  desktop-file-utils                         # desktop-file-validate: checks the desktop entry
  qt6-qpa-plugins                            # the xcb and offscreen platforms
)
# Only on request: a desktop normally has its own input method.
INPUT_METHOD_PACKAGES=(fcitx5 fcitx5-mozc fcitx5-frontend-qt6)
TEST_PACKAGES=(
  clang libclang-rt-14-dev                   # the fuzz targets (fuzz/run.sh)
  acl                                        # setfacl/getfacl: a save keeps the file's ACL
  util-linux                                 # unshare/setpriv: saves on a small tmpfs, as another user
  cups                                       # a private cupsd, lpadmin and lpstat for the print-queue tests
  xvfb xauth                                 # xvfb-run: a private X server for the drag-and-drop tests
  dbus-daemon at-spi2-core                   # private session and accessibility buses: one frame per session, screen readers
  xdotool                                    # bench/process/measure.sh types into each program as a user would
  fonts-dejavu-core                          # Hebrew and Arabic letters for the tests of right-to-left rows
)

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Mizuhane needs these Debian packages, which are not installed:"
  echo "  $missing"
  echo "(compilers and Qt 6 to build it, ICU for the Japanese encodings, Noto CJK fonts so"
  echo " that Japanese text never shows as empty boxes, Qt's Japanese translations, and the"
  echo " tools the tests use.) Installing them with apt-get:"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}

# build <folder> [cmake options...] [-- <targets>...]: every target when none is named.
build() {
  local dir=$1; shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift && targets=("$@")
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" > /dev/null
  cmake --build "$dir" -j"$(nproc)" ${targets[@]+--target "${targets[@]}"}
}

case "${1:-}" in
run)
  packages=("${PACKAGES[@]}")
  [ "${2:-}" = "--with-input-method" ] && packages+=("${INPUT_METHOD_PACKAGES[@]}")
  install_packages "${packages[@]}"
  # Only the editor: the tests and benchmarks are built by "./mizuhane.sh test".
  echo "Building the editor (build/src/mizuhane) on $(nproc) cores; the first build takes a few minutes..."
  build build -- mizuhane
  echo "Starting build/src/mizuhane"
  exec ./build/src/mizuhane
  ;;
test)
  install_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
  echo "Building the editor, the tests and the benchmarks in build/..."
  build build
  export QT_QPA_PLATFORM=offscreen
  ctest --test-dir build --output-on-failure -j"$(nproc)"
  # The same suite, corpus replays of the fuzz targets included, under AddressSanitizer
  # and UndefinedBehaviorSanitizer.
  echo "Building the editor and the tests with AddressSanitizer in build-asan/..."
  build build-asan -DMIZUHANE_SANITIZE=ON -DMIZUHANE_BENCHMARKS=OFF
  UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
  ;;
*)
  echo "usage: $0 run [--with-input-method] | test" >&2
  exit 2
  ;;
esac
