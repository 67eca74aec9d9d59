# Sourced by the walks on a Wayland desktop, before xsession.sh: weston nested in the walk's X
# server through its X11 backend, its output at the screen's corner, so that the pointer and
# keys xdotool gives the X server reach the program's Wayland windows through weston's. No
# client is told where its windows are, so they are found on screenshots: weston's background
# is a colour the program never paints.
# Expects: xwayland=true or false. Provides, besides xsession.sh's: wayland (the socket's name),
# xwayland_display (with xwayland=true), windows_shown, wl_find WIDTH HEIGHT, changed_area
# BEFORE AFTER, crop AREA FILE, orange_at X Y, park.
# Skips (77) where weston, its X11 backend or Qt's Wayland plugin is missing, or weston does
# not start.

command -v weston >/dev/null || { echo "$(basename "$0"): weston is not installed"; exit 77; }
compgen -G "/usr/lib/*/libweston-*/x11-backend.so" >/dev/null ||
    { echo "$(basename "$0"): weston has no X11 backend"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    { echo "$(basename "$0"): Qt's Wayland platform plugin is not installed"; exit 77; }
if [[ $xwayland == true ]]; then
    command -v Xwayland >/dev/null || { echo "$(basename "$0"): Xwayland is not installed"; exit 77; }
fi

output_width=1600 output_height=1000
# Larger than the output: weston takes the pointer only once it has entered its window.
screen=$((output_width + 100))x$((output_height + 100))x24
wayland=quorvane-walk
background='#ff00ff'
xwayland_display=

start_weston() {
    cat >"$tmp/weston.ini" <<EOF
[core]
xwayland=$xwayland
idle-time=0
[shell]
background-color=0xffff00ff
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
EOF
    weston --backend=x11-backend.so --width=$output_width --height=$output_height --socket=$wayland \
        --config="$tmp/weston.ini" --use-pixman >"$tmp/weston.log" 2>&1 &
    weston_pid=$!
    at_exit+=("stop $weston_pid")
    for _ in $(seq 100); do
        [[ -S $XDG_RUNTIME_DIR/$wayland ]] && grep -q "launching '.*weston-desktop-shell'" "$tmp/weston.log" && break
        kill -0 "$weston_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! [[ -S $XDG_RUNTIME_DIR/$wayland ]] || ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "$(basename "$0"): weston does not start"
        cat "$tmp/weston.log"
        exit 77
    fi
    if [[ $xwayland == true ]]; then
        for _ in $(seq 100); do
            xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/weston.log" | tail -1)
            [[ -n $xwayland_display ]] && break
            sleep 0.1
        done
        [[ -n $xwayland_display ]] || { echo "$(basename "$0"): weston starts no XWayland"; cat "$tmp/weston.log"; exit 77; }
    fi
    xdotool mousemove $((output_width + 50)) $((output_height + 50))
    sleep 1  # the desktop shell's background
}
before_start=start_weston

# The orange of the unit page's 开始学习, where the home screen has none.
orange_at() {
    local r g b
    IFS=, read -r r g b <<<"$(colour_at "$1" "$2")"
    ((r > 200 && g > 100 && g < 190 && b < 100))
}
# The pointer out of the way of what is photographed: weston draws it into its output.
park() { xdotool mousemove $((output_width - 1)) $((output_height - 1)); sleep 0.3; }
# "WIDTHxHEIGHT+X+Y" of each area of the output that is not the background.
windows_shown() {
    park
    import -display "$DISPLAY" -window root "$tmp/screen.png"
    convert "$tmp/screen.png" -crop $((output_width - 10))x$((output_height - 10))+0+0 +repage -fuzz 0 \
        -fill white +opaque "$background" -fill black -opaque "$background" \
        -define connected-components:verbose=true -define connected-components:area-threshold=400 \
        -connected-components 8 null: | awk '/srgb\(255,255,255\)/ { print $2 }'
}
# "X Y" of the window of this size, waited for 30 s.
wl_find() {
    local deadline=$((SECONDS + 30)) area
    while ((SECONDS < deadline)); do
        for area in $(windows_shown); do
            [[ $area == "$1x$2+"* ]] && { area=${area#*+}; echo "${area/+/ }"; return 0; }
        done
        kill -0 "$program_pid" 2>/dev/null || return 1
        sleep 0.5
    done
    return 1
}
# "WIDTHxHEIGHT+X+Y" of where two screenshots differ; "0x0+..." where they do not.
changed_area() { convert "$1" "$2" -compose difference -composite -threshold 0 -format '%@' info: 2>/dev/null; }
photo() { park; import -display "$DISPLAY" -window root "$1"; }
# CROP ("WIDTHxHEIGHT+X+Y") of the last screenshot windows_shown took, written to FILE.
crop() { convert "$tmp/screen.png" -crop "$1" +repage "$2"; }
# The colour of a point of the output, as "R,G,B".
colour_at() {
    convert "$tmp/screen.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
