#!/usr/bin/env bash
# Runs the host through sign-in, host messages carrying the cookie, the user panel, the video
# player and the account fetch, with a known cookie and a known userkey in the service's profile,
# and fails when either appears in any line the libraries logged or printed.
# Usage: check_privacy.sh BUILD_DIR
set -uo pipefail
build="$1"
dir="$(mktemp -d)"
trap 'exec {service_in}>&-; rm -rf "$dir"' EXIT

# The local service, ended with its standard input.
userkey="privacy-userkey-93e1c0d7"
exec {service_in}> >("$build/tools/service/trellis-service" --exit-with-stdin --tls-dir "$dir" \
  --account-userkey "$userkey" >"$dir/events" 2>&1)
port=""
for _ in $(seq 100); do
  port="$(sed -nE 's/.*"service":"ready".*"http_port":([0-9]+).*/\1/p' "$dir/events" | head -1)"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "FAILED: the local service did not start"; exit 1; }
service="http://127.0.0.1:$port"
printf '{"kTlsCaFile":"%s","kUserApiHost":"%s","kTeamSiteHost":"%s","mainBundlePath":"%s"}\n' \
  "$dir/cert.pem" "$service" "$service" "$dir/no-helpers" >"$dir/settings.json"

uid_value="privacy-uid-4f2e9a71"
cid_value="privacy-cid-8b7c6d52"
cookie="UID=$uid_value; CID=$cid_value; SEID=privacy-seid-1a2b"
cat >"$dir/script" <<SCRIPT
OnInit '{"resource_bundle_path":"\$BUNDLE","browser_version":"125.0.6422.61"}'
onLoginStatusChange 1 '$cookie' 7
onReceiveBrowserMsg 4 '$uid_value'
onReceiveBrowserMsg 2 'cookie $cookie'
onReceiveBrowserMsg 1 '{"type":"chat","data":{"cookie":"$cookie"}}'
showWindow 0 '{"x":800,"y":700}' '{"is_private":false,"user_info":{"user_name":"李雷","cookie":"$cookie"}}'
openZelkPlayer 'pick-1'
login_from_cookie '$cookie'
get_user_info 0 0
sleep 3000
quit
SCRIPT

TRELLIS_LOG=stderr TRELLIS_SETTINGS="$dir/settings.json" QT_QPA_PLATFORM=offscreen \
  "$build/tools/host/trellis-host" --libdir "$build" --script "$dir/script" \
  >"$dir/out" 2>"$dir/log"

grep -q "user_id.*10086" "$dir/out" || { echo "FAILED: the account fetch did not answer"; exit 1; }
# What the libraries wrote: their log, and the lines they print on standard output (the host's
# own callback lines carry the profile to the host, which is their job).
grep -a '^Trellis: ' "$dir/out" >"$dir/library_out" || true
cat "$dir/log" "$dir/library_out" >"$dir/library_lines"
[ -s "$dir/log" ] || { echo "FAILED: nothing was logged"; exit 1; }

failed=0
for secret in "$cookie" "$uid_value" "$cid_value" "$userkey"; do
  if grep -aF -- "$secret" "$dir/library_lines" >/dev/null; then
    echo "FAILED: a library line shows the secret \"$secret\":"
    grep -aF -- "$secret" "$dir/library_lines" | head -3
    failed=1
  fi
done
lines=$(wc -l <"$dir/library_lines")
[ "$failed" -eq 0 ] && echo "no secret in $lines library lines"
exit "$failed"
