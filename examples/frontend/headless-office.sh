#!/usr/bin/env bash
# Opens DOCUMENT with LibreOffice Calc headless in the locale LOCALE and runs
# its Basic macro MACRO, for example 'Standard.Headless.RunHeadless("a","b")',
# with a fresh user profile in FOLDER/.office that trusts the macros of the
# documents in FOLDER (the locale is made there too where the system lacks
# it). Ends the office after two minutes, and exits with the office's status.
# Used by run-headless.sh and by the tests.
#
#   headless-office.sh LOCALE FOLDER DOCUMENT MACRO
set -euo pipefail

fail() {
  echo "headless-office: $*" >&2
  exit 1
}

(($# == 4)) || { echo "usage: headless-office.sh LOCALE FOLDER DOCUMENT MACRO" >&2; exit 64; }
locale_name=$1
folder=$(cd "$2" && pwd)
document=$3
macro=$4

office=$(command -v soffice || true)
[[ -n $office ]] || fail "LibreOffice (soffice) is not installed: apt-get install libreoffice-calc"
# soffice is a wrapper that restarts the office and outlives a time-out; the
# office itself is run here.
office_bin=$(dirname "$(readlink -f "$office")")/soffice.bin
[[ -x $office_bin ]] || fail "no soffice.bin beside $(readlink -f "$office")"

# The office takes its locale from LC_ALL; the C library's copy of it is
# made in the folder where the system has none.
work=$folder/.office
mkdir -p "$work/profile/user"
if ! locale -a 2>/dev/null | grep -qixF "$(echo "$locale_name" | sed 's/\.UTF-8$/.utf8/I')"; then
  mkdir -p "$work/locales"
  localedef -i "${locale_name%%.*}" -f UTF-8 "$work/locales/$locale_name" 2>/dev/null ||
    fail "cannot make the locale $locale_name (is the Debian package locales installed?)"
  export LOCPATH=$work/locales
fi

# A file:// address, every byte outside the unreserved set escaped.
url_of() {
  local path=$1 url= i c
  for ((i = 0; i < ${#path}; i++)); do
    c=${path:i:1}
    case $c in
      [A-Za-z0-9/._~-]) url+=$c ;;
      *) url+=$(printf '%%%02X' "'$c") ;;
    esac
  done
  echo "file://$url"
}

cat > "$work/profile/user/registrymodifications.xcu" <<XCU
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Security/Scripting"><prop oor:name="SecureURL" oor:op="fuse"><value><it>$(url_of "$folder")</it></value></prop></item>
</oor:items>
XCU

# A new profile makes the office ask for a restart (status 81) before it
# opens anything; it is started again, as its wrapper would.
for attempt in 1 2 3; do
  status=0
  LC_ALL=$locale_name LANG=$locale_name LANGUAGE= \
    timeout -k 5 120 "$office_bin" --headless --invisible --norestore --nologo --nolockcheck \
    "-env:UserInstallation=$(url_of "$work/profile")" "$document" "macro://./$macro" \
    > "$work/office.log" 2>&1 < /dev/null || status=$?
  ((status == 81)) || break
done
exit "$status"
