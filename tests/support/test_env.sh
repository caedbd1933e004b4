# Sourced by the test wrappers: the environment every test program runs in.
support_dir=$(cd "$(dirname "$0")" && pwd)
ZUVEX_SOURCE_DIR=$(cd "$support_dir/../.." && pwd)
export ZUVEX_SOURCE_DIR
export ZUVEX_SHARED_DIR="$ZUVEX_SOURCE_DIR/../shared"
# Nothing listens there: a test that forgets to fake the maker's service fails fast.
export ZUVEX_SERVICE_URL=http://127.0.0.1:9
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:strict_init_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
