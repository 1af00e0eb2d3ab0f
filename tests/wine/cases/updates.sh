# The update's Windows half: the BCrypt hasher and the installer file, then WinHTTP against a
# TLS server on the loopback address with a self-signed certificate: refused while nobody
# trusts it; once the test puts it in the user's root store, a redirect to another host is
# refused, one on the same host followed, and the file arrives with its digest; refused
# again once the certificate is taken out.

echo "  update probe:"
run_probe update_probe
echo "  diagnostics report:"
run_probe update_probe report

if ! command -v openssl >/dev/null 2>&1 || ! command -v python3 >/dev/null 2>&1; then
  echo "       openssl or python3 is missing: the WinHTTP checks against a loopback server are skipped"
else
  tls="$work/tls"
  mkdir -p "$tls"
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$tls/key.pem" -out "$tls/cert.pem" -days 2 \
    -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" >/dev/null 2>&1
  openssl x509 -in "$tls/cert.pem" -outform DER -out "$tls/cert.der" 2>/dev/null
  head -c 300000 /dev/urandom >"$tls/probe.bin"
  want=$(sha256sum "$tls/probe.bin" | cut -d' ' -f1)
  # A port nobody listens on; the server ends by itself after a minute.
  port=18443
  while ss -ltn 2>/dev/null | grep -q ":$port "; do port=$((port + 1)); done
  python3 "$(dirname "$0")/tls_server.py" "$tls" "$port" "$tls/cert.pem" "$tls/key.pem" >/dev/null 2>&1 &
  server_pid=$!
  for ((i = 0; i < 50; i++)); do ss -ltn 2>/dev/null | grep -q "127.0.0.1:$port " && break; sleep 0.1; done
  cert=$(winpath "$tls/cert.der")
  echo "  update probe, untrusted loopback server:"
  run_probe update_probe untrusted "$port"
  echo "  update probe, loopback server trusted by the test:"
  run_probe update_probe trust "$cert"
  run_probe update_probe trusted "$port" "$want"
  run_probe update_probe untrust "$cert"
  echo "  update probe, untrusted again:"
  run_probe update_probe untrusted "$port"
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
fi

# The launcher itself: forged download messages start nothing, the first update check runs
# 6 s after start and, with no network, says that it was offline (not that it found nothing
# newer); a world's request still closes it.
echo "  launcher with forged update messages:"
log_mark
if launch "$exe"; then
  run_probe update_probe forge
  finish 30
  status=$?
  [ "$status" -eq 0 ] && pass "the launcher closed on a world's request (status 0)" || fail "the launcher's exit status is $status"
  if log_since | grep -Eq "^${stamp}(update:|update failed|update to )"; then
    fail "a forged message started an update: $(log_since | grep -E 'update' | head -3)"
  else
    pass "no forged message started a download or an install"
  fi
  wait_for_line "update check failed: offline, the server could not be reached \(error 120(07|29)\)" 1 &&
    ! log_since | grep -q "nothing newer" && pass "the first update check ran and says it was offline, without a network" \
    || fail "no 'update check failed: offline' line: $(log_since | tail -3)"
else
  fail "Wine could not start the launcher"
fi
