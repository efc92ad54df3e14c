# Sourced by the bench scripts: starts a private Xvfb on the first display
# from :97 up that has neither a lock file nor a socket, sets DISPLAY and a
# private XDG_RUNTIME_DIR, and stops the server when the script ends.

display=97
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
done

Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
runtime=$(mktemp -d)
xvfb_cleanup() {
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$runtime"
}
trap xvfb_cleanup EXIT
trap 'exit 130' INT TERM
tries=0
while [ ! -e "/tmp/.X11-unix/X$display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "Xvfb :$display did not start" >&2
        exit 1
    fi
    sleep 0.1
done
export DISPLAY=":$display" XDG_RUNTIME_DIR="$runtime"
