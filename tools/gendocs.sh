#!/usr/bin/env bash
# Writes the manual pages of davaro2000 and davaro-calc and davaro-calc's bash completion from the
# programs' own --help texts, so they say what the built programs say:
#
#   gendocs.sh CALC PROGRAM VERSION FOLDER "PROGRAM'S ONE-LINE DESCRIPTION"
#
# FOLDER gets davaro-calc.1.gz, davaro2000.1.gz (compressed without a time stamp) and davaro-calc.bash.
set -euo pipefail
calc=$1 program=$2 version=$3 out=$4 program_line=$5
mkdir -p "$out"
export LC_ALL=C.UTF-8
# The build machine has no display; neither command needs one, and neither may wait.
help() { timeout 60 "$@" </dev/null; }

# One --help text as roff. The text is blocks between blank lines: the usage lines first, then
# paragraphs and lists (a line ending in ':' over lines of "  NAME  TEXT"). mode=page sets the usage as
# SYNOPSIS and the rest as DESCRIPTION; mode=command sets them under the command's own heading.
roff() { # mode, name
    awk -v mode="$1" -v name="$2" '
    function esc(s) {
        gsub(/\\/, "\\e", s)
        gsub(/-/, "\\-", s)
        if (s ~ /^[.'\'']/)
            s = "\\&" s
        return s
    }
    function flush(   i, line, tag, text, at) {
        if (n == 0)
            return
        if (block == 0) {
            # The synopsis keeps its lines; the long usage line of a command wraps between its inputs.
            print mode == "page" ? ".SH SYNOPSIS\n.nf" : ".PP"
            for (i = 1; i <= n; ++i) {
                line = lines[i]
                sub(/^usage: /, "", line)
                sub(/^ +/, "", line)
                if (mode != "page" && i > 1)
                    print ".br"
                print esc(line)
            }
            if (mode == "page")
                print ".fi"
            if (mode == "page")
                print ".SH DESCRIPTION"
        } else if (lines[1] ~ /:$/ && n > 1 && lines[2] ~ /^  [^ ]/) {
            # A list: the top-level commands are described one by one below, so only inputs show here.
            if (lines[1] != "commands:") {
                print ".PP"
                print esc(lines[1])
                for (i = 2; i <= n; ++i) {
                    line = lines[i]
                    sub(/^ +/, "", line)
                    at = match(line, /  +/)
                    tag = at ? substr(line, 1, at - 1) : line
                    text = at ? substr(line, at + RLENGTH) : ""
                    print ".TP"
                    print ".B " esc(tag)
                    if (text != "")
                        print esc(text)
                }
            }
        } else {
            print ".PP"
            for (i = 1; i <= n; ++i) {
                line = lines[i]
                sub(/^ +/, "", line)
                print esc(line)
            }
        }
        ++block
        n = 0
    }
    BEGIN { n = 0; block = 0; if (mode == "command") print ".SS " esc(name) }
    /^$/ { flush(); next }
    { lines[++n] = $0 }
    END { flush() }'
}

header() { # name, one-line description
    local upper
    upper=$(printf '%s' "$1" | tr '[:lower:]' '[:upper:]')
    printf '.TH "%s" "1" "" "davaro2000 %s" "User Commands"\n' "${upper//-/\\-}" "$version"
    printf '.SH NAME\n%s \\- %s\n' "${1//-/\\-}" "${2//-/\\-}"
    printf '.ad l\n.nh\n'
}

calc_help=$(help "$calc" --help)
# The commands are the first words of the lines under "commands:".
mapfile -t commands < <(printf '%s\n' "$calc_help" | awk '/^commands:$/ { on = 1; next } /^$/ { on = 0 } on { print $1 }')
if [ ${#commands[@]} -eq 0 ]; then
    echo "gendocs: $calc --help lists no commands" >&2
    exit 1
fi

{
    header davaro-calc "the calculations and lookups of davaro2000 for scripts"
    printf '%s\n' "$calc_help" | roff page davaro-calc
    printf '.SH COMMANDS\n'
    for c in "${commands[@]}"; do
        help "$calc" "$c" --help | roff command "$c"
    done
    printf '.SH "SEE ALSO"\n.BR davaro2000 (1)\n'
} >"$out/davaro-calc.1"

{
    header davaro2000 "$program_line"
    help "$program" --help | roff page davaro2000
    printf '.SH "SEE ALSO"\n.BR davaro\\-calc (1)\n'
} >"$out/davaro2000.1"

gzip -9nf "$out/davaro-calc.1" "$out/davaro2000.1"

# Completion: the command names, then each command's input names (the [NAME=...] of its usage lines);
# values complete as file names. A command whose usage names a FILE also completes file names.
{
    printf '# bash completion for davaro-calc, made from its --help when it was built\n\n'
    printf '_davaro_calc_inputs()\n{\n    case $1 in\n'
    for c in "${commands[@]}"; do
        usage=$(help "$calc" "$c" --help | sed -n '1,/^$/p')
        # Input names, and the words of a command's own form (job init FILE).
        inputs=$( (printf '%s\n' "$usage" | grep -o '\[[A-Za-z0-9_]*=' | tr -d '['
            printf '%s\n' "$usage" | grep -o "davaro-calc $c [a-z]\+\b" | awk '{ print $3 }' || true) | sort -u | tr '\n' ' ')
        files=0
        if printf '%s\n' "$usage" | grep -q ' FILE\b'; then files=1; fi
        printf '    %s) echo %d %s ;;\n' "$c" "$files" "${inputs% }"
    done
    printf '    *) echo 0 ;;\n    esac\n}\n\n'
    cat <<EOF
_davaro_calc()
{
    local line=\${COMP_LINE:0:COMP_POINT}
    local word=\${line##*[[:space:]]}
    COMPREPLY=()
    if [ "\$COMP_CWORD" -le 1 ]; then
        COMPREPLY=(\$(compgen -W "--help --version ${commands[*]}" -- "\$word"))
        return
    fi
    case \$word in
    *=*)
        # A value: a file name. Readline replaces only what follows '=' when '=' breaks words.
        compopt -o filenames 2>/dev/null
        COMPREPLY=(\$(compgen -f -- "\${word#*=}"))
        [[ \$COMP_WORDBREAKS == *=* ]] || COMPREPLY=("\${COMPREPLY[@]/#/\${word%%=*}=}")
        return
        ;;
    esac
    local known files
    read -r files known <<<"\$(_davaro_calc_inputs "\${COMP_WORDS[1]}")"
    COMPREPLY=(\$(compgen -W "--help \$known" -- "\$word"))
    if [ "\$files" = 1 ]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY+=(\$(compgen -f -- "\$word"))
    fi
    [[ \${COMPREPLY[0]-} == *= ]] && compopt -o nospace 2>/dev/null
    return 0
}
complete -F _davaro_calc davaro-calc
EOF
} >"$out/davaro-calc.bash"
