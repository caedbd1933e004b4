# Sourced by the end-to-end scripts: asks the window to close as the window
# manager's close button does, waits for the program to end and sets
# exit_code to its exit status. Ends the script with a failure when the
# program is still running ten seconds later, or when its log ($log, when
# the script names one) holds a warning of our own.
#   close_program CLOSER WINDOW PID
. "$(dirname "${BASH_SOURCE[0]}")/own_warnings.sh"
close_program() {
    local closer=$1 window=$2 pid=$3
    "$closer" "$window"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "program did not end after the close request"; kill -9 "$pid"; exit 1
    fi
    exit_code=0
    wait "$pid" || exit_code=$?
    echo "exit code $exit_code"
    if [ -n "${log:-}" ] && [ -f "$log" ]; then
        local own
        own=$(own_warnings "$log")
        [ -z "$own" ] || { echo "FAILED: warnings of our own in $log:"; echo "$own"; exit 1; }
    fi
}
