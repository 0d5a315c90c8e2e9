#!/usr/bin/env bash
# Publishes a calendar to a Radicale server of its own (htpasswd users,
# owner-only rights, storage in the work folder), uploads two changes, then
# changes the server's copy and checks that the next upload is refused and the
# server's copy kept. Runs under its own session bus with its own keyring.
# Needs CALENDAR_FEED (the tool) and WORK (an empty folder).
set -euo pipefail

export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache"
export XDG_RUNTIME_DIR="$WORK/runtime" HOME="$WORK/home"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$HOME" "$WORK/collections"
chmod 700 "$XDG_RUNTIME_DIR"

eval "$(printf x | gnome-keyring-daemon --login)" >/dev/null
eval "$(gnome-keyring-daemon --start --components=secrets)" >/dev/null

port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'ann:secret\n' > "$WORK/users"
cat > "$WORK/radicale.conf" <<CONF
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $WORK/users
htpasswd_encryption = plain
[rights]
type = owner_only
[storage]
filesystem_folder = $WORK/collections
[logging]
level = warning
CONF
/usr/bin/python3 -m radicale --config "$WORK/radicale.conf" 2>"$WORK/radicale.log" &
server=$!
trap 'kill $server 2>/dev/null || true; [ -n "${GNOME_KEYRING_PID:-}" ] && kill "$GNOME_KEYRING_PID" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.1
done

server_request() { # METHOD PATH [BODY-FILE] -> status and body on stdout
  /usr/bin/python3 - "$1" "http://127.0.0.1:$port$2" "${3:-}" <<'PY'
import base64, sys, urllib.request, urllib.error
method, url, body = sys.argv[1], sys.argv[2], sys.argv[3]
data = open(body, "rb").read() if body else None
request = urllib.request.Request(url, data=data, method=method)
request.add_header("Authorization", "Basic " + base64.b64encode(b"ann:secret").decode())
if data:
    request.add_header("Content-Type", "text/calendar")
try:
    with urllib.request.urlopen(request) as answer:
        print(answer.status); sys.stdout.write(answer.read().decode())
except urllib.error.HTTPError as error:
    print(error.code)
PY
}

cat > "$WORK/Work.ics" <<ICS
BEGIN:VCALENDAR
VERSION:2.0
X-WR-CALNAME:Work
BEGIN:VEVENT
UID:work-1
SUMMARY:Review
DTSTART:20260105T100000Z
DTEND:20260105T110000Z
END:VEVENT
END:VCALENDAR
ICS
"$CALENDAR_FEED" import "$WORK/Work.ics"

# Without a password the server's 401 stands and nothing is marked.
if "$CALENDAR_FEED" publish Work "http://127.0.0.1:$port/ann/" </dev/null 2>"$WORK/err"; then
  echo "published without a password"; exit 1
fi
printf 'secret\n' | "$CALENDAR_FEED" publish Work "http://127.0.0.1:$port/ann/" --user ann --auto
printf -v published 'Work\t2\thttp://127.0.0.1:%s/ann/Work.ics\t1\t0\tworked' "$port"
"$CALENDAR_FEED" list | grep -qxF "$published"

# A second first publication finds the file there and, without --replace, leaves it.
if printf 'secret\n' | "$CALENDAR_FEED" publish Work "http://127.0.0.1:$port/ann/" --user ann 2>"$WORK/err"; then
  echo "replaced without asking"; exit 1
fi
grep -q "already exists on the server" "$WORK/err"

"$CALENDAR_FEED" touch Work | grep -qx worked
"$CALENDAR_FEED" touch Work | grep -qx worked
server_request GET /ann/Work.ics/ | grep -q "SUMMARY:Review\.\."

# Someone else changes the server's copy: the next upload is refused.
sed 's/SUMMARY:Review/SUMMARY:Changed elsewhere/' "$WORK/Work.ics" > "$WORK/Other.ics"
server_request PUT /ann/Work.ics/ "$WORK/Other.ics" | head -1 | grep -qE '^20[01]$'
if "$CALENDAR_FEED" touch Work 2>"$WORK/err"; then
  echo "overwrote the server's change"; exit 1
fi
grep -q "was changed on the server since it was last published" "$WORK/err"
server_request GET /ann/Work.ics/ | grep -q "SUMMARY:Changed elsewhere"
echo "radicale publish: ok"
