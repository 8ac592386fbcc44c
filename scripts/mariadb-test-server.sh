#!/usr/bin/env bash
# A private MariaDB server for the tests: its own data folder in a temporary directory, a
# socket there and a free port on 127.0.0.1. Never touches a system-wide service.
#
#   eval "$(scripts/mariadb-test-server.sh start)"   # prints the export lines for the tests
#   scripts/mariadb-test-server.sh stop               # stops the server of $EXAM_MYSQL_PID
#
# The tests read EXAM_MYSQL_HOST, _PORT, _SOCKET, _USER, _PASSWORD and _DATABASE. User "Root"
# (the connection's default user) has no password and logs in over the socket only; the
# test user gets a password made up for this run.
set -euo pipefail

log() { echo "mariadb-test-server: $*" >&2; }

free_port() {
  # Ports up to 32767 only: the connection takes its port as a signed 16-bit number.
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 12000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

start() {
  local mariadbd install_db client
  mariadbd=$(command -v mariadbd || echo /usr/sbin/mariadbd)
  install_db=$(command -v mariadb-install-db || true)
  client=$(command -v mariadb || true)
  if [ ! -x "$mariadbd" ] || [ -z "$install_db" ] || [ -z "$client" ]; then
    log "mariadbd, mariadb-install-db or mariadb not found"
    return 1
  fi

  local dir port password user_args=()
  dir=$(mktemp -d "${TMPDIR:-/tmp}/exam-mariadb.XXXXXX")
  port=$(free_port) || { log "no free port"; return 1; }
  password="t$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')"
  [ "$(id -u)" -eq 0 ] && user_args=(--user=root)

  if ! "$install_db" --no-defaults "${user_args[@]}" --datadir="$dir/data" \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1; then
    log "mariadb-install-db failed:"; cat "$dir/install.log" >&2
    return 1
  fi

  "$mariadbd" --no-defaults "${user_args[@]}" --datadir="$dir/data" --socket="$dir/mysqld.sock" \
    --port="$port" --bind-address=127.0.0.1 --skip-name-resolve --pid-file="$dir/mysqld.pid" \
    --log-error="$dir/error.log" --innodb-buffer-pool-size=16M --skip-log-bin \
    >/dev/null 2>&1 </dev/null &
  local pid=$!
  # Whatever fails from here on must not leave the server running.
  trap 'kill "$pid" 2>/dev/null || true' ERR

  local root=("$client" --no-defaults --socket="$dir/mysqld.sock" -uroot)
  local ready=0
  for _ in $(seq 1 300); do
    if "${root[@]}" -e "SELECT 1" >/dev/null 2>&1; then ready=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$ready" -ne 1 ]; then
    log "server did not answer:"; tail -n 20 "$dir/error.log" >&2 || true
    return 1
  fi

  "${root[@]}" <<SQL
CREATE USER 'Root'@'localhost' IDENTIFIED BY '';
GRANT ALL PRIVILEGES ON *.* TO 'Root'@'localhost';
CREATE USER 'exam'@'localhost' IDENTIFIED BY '$password';
CREATE USER 'exam'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'exam'@'localhost';
GRANT ALL PRIVILEGES ON *.* TO 'exam'@'127.0.0.1';
CREATE DATABASE exam_gbk CHARACTER SET gbk COLLATE gbk_chinese_ci;
SQL
  # A real query as the test user over TCP, the way the tests connect.
  "$client" --no-defaults -h127.0.0.1 -P"$port" -uexam -p"$password" exam_gbk \
    -e "SELECT 1" >/dev/null

  trap - ERR
  cat <<ENV
export EXAM_MYSQL_PID=$pid
export EXAM_MYSQL_DIR=$dir
export EXAM_MYSQL_HOST=127.0.0.1
export EXAM_MYSQL_PORT=$port
export EXAM_MYSQL_SOCKET=$dir/mysqld.sock
export EXAM_MYSQL_USER=exam
export EXAM_MYSQL_PASSWORD=$password
export EXAM_MYSQL_DATABASE=exam_gbk
ENV
}

stop() {
  local pid=${1:-${EXAM_MYSQL_PID:-}} dir=${2:-${EXAM_MYSQL_DIR:-}}
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
  fi
  case "$dir" in
    */exam-mariadb.*) rm -rf "$dir" ;;
  esac
}

case "${1:-}" in
  start) start ;;
  stop) stop "${2:-}" "${3:-}" ;;
  *) echo "usage: $0 start|stop [pid dir]" >&2; exit 2 ;;
esac
