#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, and the Italian locale.
# Idempotent: when everything is present it prints nothing and changes nothing.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-translations-l10n libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlcipher-dev sqlcipher libssl-dev
  libkainjow-mustache-dev poppler-utils fonts-dejavu-core
  libcpp-httplib-dev
  libzip-dev zip unzip libxlsxwriter-dev python3-openpyxl
  clang-14 libclang-rt-14-dev lld
  qt6-webengine-dev
  locales
)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The Italian locale, for running the program as its users do (its own numbers and dates
# follow the Italian conventions whatever the locale; Qt's texts come from
# qt6-translations-l10n).
if ! locale -a 2>/dev/null | grep -qix 'it_IT\.utf-\?8'; then
  echo "setup-deps: generating the it_IT.UTF-8 locale" >&2
  $SUDO sed -i -E 's/^#[[:space:]]*(it_IT\.UTF-8[[:space:]]+UTF-8)/\1/' /etc/locale.gen
  grep -q '^it_IT\.UTF-8[[:space:]]' /etc/locale.gen ||
    echo 'it_IT.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
