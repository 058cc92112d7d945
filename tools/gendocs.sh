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

# A tagged paragraph: tag, text.
option() {
    printf '.TP\n.B %s\n%s\n' "$1" "$(printf '%s' "$2" | sed 's/-/\\-/g')"
}

# Where both programs keep and find what they use, and the variables that move it.
files() {
    printf '.SH FILES\n'
    option "~/.config/devove2Z/davaro2000.conf" "the settings (\$XDG_CONFIG_HOME/devove2Z/davaro2000.conf): the ODBC driver, an office server's connection, the user's choices"
    option "~/.local/share/davaro2000/" "the user data folder (\$XDG_DATA_HOME/davaro2000): flange.dat there holds the tables the user imported (davaro-calc import), found before the shipped ones"
    option "~/.odbc.ini" "the user's ODBC file (\$ODBCINI): davaro2000 adds its data source \"flange\" while it runs and takes it out when it ends; davaro-calc never writes it"
    option "/usr/share/davaro2000/" "the shipped data: the standards database flange.dat and the side files ring.lib (reinforcing pads) and ft.lib (elliptical heads), read from the program's folder, else from ../share/davaro2000 beside it"
    option "/usr/share/doc/davaro2000/" "the manual (manual.html) and the schema of davaro-calc's format=json (davaro-calc.schema.json)"
}
environment() {
    printf '.SH ENVIRONMENT\n'
    option DAVARO_DATABASE "an ODBC connection string (an office PostgreSQL server) that replaces the shipped database; else the settings' Database/Connection"
    option "ODBCINI, ODBCSYSINI" "the user's ODBC file, and the folder of the system's odbc.ini and odbcinst.ini (the driver manager's own variables)"
    option "XDG_CONFIG_HOME, XDG_DATA_HOME" "the folders of the settings and of the user data folder (default ~/.config and ~/.local/share; a relative one is ignored)"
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
    printf '.SH OPTIONS\n'
    option "\\-\\-help" "the usage and the commands; after a command: its inputs, their defaults and what they accept"
    option "\\-\\-version" "the version"
    printf '.PP\nEvery command, and every input it takes as NAME=VALUE:\n'
    for c in "${commands[@]}"; do
        help "$calc" "$c" --help | roff command "$c"
    done
    files
    environment
    option DAVARO_DATABASE_PASSWORD "the password davaro-calc publish gives the office server (else the settings' Database/Password)"
    option QT_QPA_PLATFORM "not needed: pdf= lays the sheet out on the offscreen platform, whatever it is set to"
    printf '.SH "EXIT STATUS"\n'
    option 0 "success, also when a result is not finite (it prints what the page would show)"
    option 1 "a failure: a file or the database that cannot be read, output that cannot be written (a full disk, a closed pipe), a sheet or a table file that cannot be written; stderr says why in one line"
    option 2 "a usage error or an input refused: an unknown command or input, an input given twice, a value that is not a number, outside its range or none of its choices; nothing is printed on stdout"
    option "128 + N" "ended by signal N (SIGTERM, SIGINT, SIGHUP): nothing is left beside a file being written"
    printf '.SH "SEE ALSO"\n.BR davaro2000 (1)\n'
} >"$out/davaro-calc.1"

{
    header davaro2000 "$program_line"
    help "$program" --help | roff page davaro2000
    printf '.SH OPTIONS\n'
    option FILE "a saved job (.davaro) to open at start"
    option "\\-\\-help" "the usage"
    option "\\-\\-version" "the version"
    files
    environment
    option QT_QPA_PLATFORM "the Qt platform the window is shown on (offscreen: no window, for tests)"
    printf '.SH "EXIT STATUS"\n'
    option 0 "the program ended normally, or printed its --help or --version"
    option 1 "--help or --version could not be written"
    printf '.SH "SEE ALSO"\n.BR davaro\\-calc (1)\n'
} >"$out/davaro2000.1"

gzip -9nf "$out/davaro-calc.1" "$out/davaro2000.1"

# Completion: the command names, then each command's input names (the [NAME=...] of its usage lines);
# a choice input's values (its --help line: "NAME=DEFAULT  (a, b or c; ...)", or "(text: a, b or c"
# for a text the command checks itself), other values as file names. A command whose usage names a
# FILE also completes file names; help completes the manual's pages (davaro-calc help), job the job
# files (*.davaro). davaro2000 completes its options and job files.
pages=$(help "$calc" help | awk '/^  [a-z]/ { print $1 }' | tr '\n' ' ')
{
    printf '# bash completion for davaro-calc and davaro2000, made from their --help when they were built\n\n'
    printf '_davaro_calc_inputs()\n{\n    case $1 in\n'
    values=""
    for c in "${commands[@]}"; do
        text=$(help "$calc" "$c" --help)
        usage=$(printf '%s\n' "$text" | sed -n '1,/^$/p')
        # Input names, and the words of a command's own form (job init FILE).
        inputs=$( (printf '%s\n' "$usage" | grep -o '\[[A-Za-z0-9_]*=' | tr -d '['
            printf '%s\n' "$usage" | grep -o "davaro-calc $c [a-z]\+\b" | awk '{ print $3 }' || true) | sort -u | tr '\n' ' ')
        files=0
        if printf '%s\n' "$usage" | grep -q ' FILE\b'; then files=1; fi
        printf '    %s) echo %d %s ;;\n' "$c" "$files" "${inputs% }"
        values+=$(printf '%s\n' "$text" | awk -v c="$c" '
            /^  [A-Za-z0-9_]+=[^ ]*  \(/ {
                name = $0; sub(/^  /, "", name); sub(/=.*/, "", name)
                kind = $0; sub(/^[^(]*\(/, "", kind); sub(/[;)].*/, "", kind)
                if (kind ~ /^text: /) sub(/^text: /, "", kind)
                else if (kind ~ /^(number|integer|text)$/ || kind ~ /^integer -?[0-9]+ to -?[0-9]+$/) next
                gsub(/, | or /, " ", kind)
                printf "    \"%s %s\") echo %s ;;\n", c, name, kind
            }')$'\n'
    done
    printf '    *) echo 0 ;;\n    esac\n}\n\n'
    printf '# The values of a choice input: command, name.\n_davaro_calc_values()\n{\n    case "$1 $2" in\n'
    printf '%s' "$values" | grep -v '^$' || true
    printf '    esac\n}\n\n'
    cat <<EOF
_davaro_calc_files() # job files and folders: the word
{
    compopt -o filenames 2>/dev/null
    COMPREPLY+=(\$(compgen -f -X '!*.davaro' -- "\$1") \$(compgen -d -- "\$1"))
}

_davaro_calc()
{
    local line=\${COMP_LINE:0:COMP_POINT}
    local word=\${line##*[[:space:]]}
    COMPREPLY=()
    if [ "\$COMP_CWORD" -le 1 ]; then
        COMPREPLY=(\$(compgen -W "--help --version ${commands[*]}" -- "\$word"))
        return
    fi
    # The words typed before this one, split at blanks only.
    local -a typed
    read -ra typed <<<"\${line%[[:space:]]*}"
    case \${typed[1]-} in
    help)
        [ \${#typed[@]} -eq 2 ] && COMPREPLY=(\$(compgen -W "--help $pages" -- "\$word"))
        return 0
        ;;
    job)
        if [ \${#typed[@]} -eq 2 ]; then
            COMPREPLY=(\$(compgen -W "--help init" -- "\$word"))
            _davaro_calc_files "\$word"
            return 0
        fi
        if [ "\${typed[2]}" = init ]; then
            [ \${#typed[@]} -eq 3 ] && _davaro_calc_files "\$word"
            return 0
        fi
        ;;
    esac
    case \$word in
    *=*)
        # A choice's values, else a file name. Readline replaces only what follows '=' when '='
        # breaks words.
        local values
        values=\$(_davaro_calc_values "\${typed[1]-}" "\${word%%=*}")
        if [ -n "\$values" ]; then
            COMPREPLY=(\$(compgen -W "\$values" -- "\${word#*=}"))
        else
            compopt -o filenames 2>/dev/null
            COMPREPLY=(\$(compgen -f -- "\${word#*=}"))
        fi
        [[ \$COMP_WORDBREAKS == *=* ]] || COMPREPLY=("\${COMPREPLY[@]/#/\${word%%=*}=}")
        return
        ;;
    esac
    local known files
    read -r files known <<<"\$(_davaro_calc_inputs "\${typed[1]-}")"
    COMPREPLY=(\$(compgen -W "--help \$known" -- "\$word"))
    if [ "\$files" = 1 ]; then
        compopt -o filenames 2>/dev/null
        COMPREPLY+=(\$(compgen -f -- "\$word"))
    fi
    [[ \${COMPREPLY[0]-} == *= ]] && compopt -o nospace 2>/dev/null
    return 0
}
complete -F _davaro_calc davaro-calc

_davaro2000()
{
    local word=\${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    if [[ \$word == -* ]]; then
        COMPREPLY=(\$(compgen -W "--help --version" -- "\$word"))
        return 0
    fi
    [ "\$COMP_CWORD" -eq 1 ] && _davaro_calc_files "\$word"
    return 0
}
complete -F _davaro2000 davaro2000
EOF
} >"$out/davaro-calc.bash"
