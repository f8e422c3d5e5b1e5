# scripts/install-deps with QUILLMERE_NO_INSTALL set only names what is
# missing and fails; without it, it installs what is missing. Run on a PATH
# of stand-ins, so nothing is ever installed and no root is needed.
source "$(dirname "$0")/lib.sh" "$1"

script=$(readlink -f "$(dirname "$0")/../../scripts/install-deps")
bin="$E2E_DIR/bin"
mkdir -p "$bin"
for tool in sort id; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
# apt-get and sudo only record that they were called.
printf '#!/bin/bash\necho "apt-get $*" >>"%s/apt.log"\n' "$E2E_DIR" >"$bin/apt-get"
printf '#!/bin/bash\nexec "$@"\n' >"$bin/sudo"
chmod +x "$bin/apt-get" "$bin/sudo"

# tools NAMES: exactly these build tools exist; pkg-config finds ncursesw
# only when NCURSESW=yes.
tools() {
    rm -f "$bin/g++" "$bin/cmake" "$bin/make" "$bin/pkg-config"
    local tool
    for tool in "$@"; do printf '#!/bin/bash\nexit 0\n' >"$bin/$tool"; chmod +x "$bin/$tool"; done
    if [ -e "$bin/pkg-config" ] && [ "$NCURSESW" != yes ]; then printf '#!/bin/bash\nexit 1\n' >"$bin/pkg-config"; fi
}

# run NO_INSTALL: install-deps on the stand-ins; sets status, err, apt.
run() {
    rm -f "$E2E_DIR/apt.log"
    env -i PATH="$bin" HOME="$E2E_DIR" ${1:+QUILLMERE_NO_INSTALL=$1} \
        /bin/bash "$script" 2>"$E2E_DIR/err" >/dev/null && status=0 || status=$?
    err=$(cat "$E2E_DIR/err")
    apt=$(cat "$E2E_DIR/apt.log" 2>/dev/null || true)
}

all="cmake g++ libncurses-dev make pkg-config"
install="apt-get install -y --no-install-recommends"
# NO_INSTALL | tools there | ncursesw | status | standard error | apt-get calls
cases=(
    "1||no|1|install-deps: missing $all (QUILLMERE_NO_INSTALL is set, so nothing is installed)|"
    "1|g++ cmake make pkg-config|no|1|install-deps: missing libncurses-dev (QUILLMERE_NO_INSTALL is set, so nothing is installed)|"
    "1|g++ cmake make pkg-config|yes|0||"
    "||no|0||apt-get update -qq
$install $all"
    "0|g++ cmake make pkg-config|no|0||apt-get update -qq
$install libncurses-dev"
)
for row in "${cases[@]}"; do
    IFS='|' read -r -d '' no_install there NCURSESW want_status want_err want_apt <<<"$row" || true
    want_apt=${want_apt%$'\n'}
    # shellcheck disable=SC2086
    tools $there
    run "$no_install"
    what="QUILLMERE_NO_INSTALL='$no_install', tools '$there', ncursesw $NCURSESW"
    [ "$status" = "$want_status" ] || e2e_fail "$what: status $status, expected $want_status; stderr: $err"
    [ "$apt" = "$want_apt" ] || e2e_fail "$what: apt-get calls were '$apt', expected '$want_apt'"
    if [ "$want_status" != 0 ]; then
        [ "$err" = "$want_err" ] || e2e_fail "$what: stderr was '$err', expected one line '$want_err'"
    fi
done
echo "PASS"
