# Sourced through close_program.sh by every end-to-end script: a warning of
# the program's own views or code fails the run, except those of the one
# allow-list that the view tests read too (support/allowed_warnings.txt).

# As the program writes its log, but a warning starts with its level, the
# file it comes from (a view's, for the views' own) and its category.
export QT_MESSAGE_PATTERN='%{if-warning}warning %{file} %{category}: %{endif}%{if-critical}critical %{file} %{category}: %{endif}%{message}'

own_warnings_allowed=$(dirname "${BASH_SOURCE[0]}")/../support/allowed_warnings.txt

# own_warnings LOG: prints the lines of LOG that are warnings of ours: from
# our views, the developer log, or a component that failed to build (Qt
# names no file for it, but every component is one of our views). The
# subsystems' categories ("zuvex.*") log failures the program handles.
own_warnings() {
    grep -a -E '^(warning|critical) ' "$1" |
        grep -a -E 'qrc:/Zuvex/|^[a-z]+ [^ ]* ZUVEX[^ ]*: |QQmlComponent: Component is not ready' |
        grep -a -v -E -f <(grep -v -E '^(#|$)' "$own_warnings_allowed") || true
}
