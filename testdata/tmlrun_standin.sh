#!/bin/sh
# Stand-in for the outside detail and stress-diagram program in tests. It records its
# arguments ("standin.args") and the settings file it was given ("standin.sin"), then carries
# out "standin.plan" from its own folder, one action a line:
#   put NAME    copy answers/NAME into the target folder (appears at once, by a rename)
#   sleep N     wait N seconds
#   hang        wait until ended from outside
#   exit N      end with code N
# The target folder is the working folder after "-z", else the program's own folder.
here=$(cd "$(dirname "$0")" && pwd)
printf '%s\n' "$@" > "$here/standin.args"
if [ "$1" = "-z" ]; then target=$2; else target=$here; fi
if [ -f "$here/tmlrun.sin" ]; then cp "$here/tmlrun.sin" "$here/standin.sin"; fi
[ -f "$here/standin.plan" ] || exit 0
while read -r verb arg; do
    case "$verb" in
        put) cp "$here/answers/$arg" "$target/$arg.part" && mv "$target/$arg.part" "$target/$arg" ;;
        sleep) sleep "$arg" ;;
        hang) exec sleep 600 ;;
        exit) exit "$arg" ;;
    esac
done < "$here/standin.plan"
exit 0
