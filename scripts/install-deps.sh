#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Installs only what is missing; safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev googletest
  libeigen3-dev rapidjson-dev
  libboost-dev libboost-stacktrace-dev
  libpugixml-dev
  libwxgtk3.2-dev
  libglib2.0-dev
  locales
  xvfb xauth dbus dbus-x11
  openbox x11-utils
  fonts-liberation2 libwmf-bin
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Another install (an unattended upgrade, a second session) may hold the package
# manager's lock: apt waits for it (DPkg::Lock::Timeout), and a step that still failed
# on a lock is tried again, for up to about ten minutes, before the script gives up.
LOCK_WAIT=600
apt_waiting() {
  local waited=0 out
  while :; do
    if out=$("$@" 2>&1); then
      printf '%s\n' "$out"
      return 0
    fi
    printf '%s\n' "$out" >&2
    if ! grep -qi 'lock' <<<"$out" || [ "$waited" -ge "$LOCK_WAIT" ]; then return 1; fi
    echo "The package manager is busy: waiting for its lock (${waited}s so far)" >&2
    sleep 10
    waited=$((waited + 10))
  done
}

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt_waiting $SUDO apt-get -o DPkg::Lock::Timeout=$LOCK_WAIT update
  apt_waiting $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$LOCK_WAIT \
    install -y --no-install-recommends "${missing[@]}"
fi

# A decimal-comma locale for the locale-independence tests.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
fi
