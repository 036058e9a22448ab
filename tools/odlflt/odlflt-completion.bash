# Bash completion for odlflt: commands, processes, options, control names (NAME=) and the user's
# preset names, asked of the odlflt being completed, so that they are always its own.
_odlflt()
{
    local tool=${COMP_WORDS[0]} current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}
    local commands="list run view taps response params show preset help"
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "$commands --version" -- "$current"))
        return
    fi
    local command=${COMP_WORDS[1]} process="" first=2
    if [[ $command == preset ]]; then
        if ((COMP_CWORD == 2)); then
            COMPREPLY=($(compgen -W "list show save delete" -- "$current"))
            return
        fi
        first=3
    fi
    ((COMP_CWORD > first)) && process=${COMP_WORDS[first]}

    case $previous in
    -o | --output | --output-dir)
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$current"))
        return ;;
    --channel) COMPREPLY=($(compgen -W "left right both" -- "$current")); return ;;
    --channels) COMPREPLY=($(compgen -W "1 2" -- "$current")); return ;;
    --rate) COMPREPLY=($(compgen -W "8000 11025 22050 32000 44100 48000 88200 96000" -- "$current")); return ;;
    --preset)
        local IFS=$'\n'
        COMPREPLY=($(compgen -W "$("$tool" preset list "$process" --names 2>/dev/null)" -- "$current"))
        return ;;
    --settings | --start | --end | --jobs) return ;;
    esac

    if ((COMP_CWORD == first)) && [[ $command != list ]]; then
        COMPREPLY=($(compgen -W "$("$tool" list --names 2>/dev/null)" -- "$current"))
        return
    fi
    if [[ $command == preset && ${COMP_WORDS[2]} != list && $COMP_CWORD -eq $((first + 1)) ]]; then
        local IFS=$'\n'
        COMPREPLY=($(compgen -W "$("$tool" preset list "$process" --names 2>/dev/null)" -- "$current"))
        return
    fi
    if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "--preset --settings --rate --channels --channel --start --end --quiet
            --output-dir --jobs --names --markdown --force -o" -- "$current"))
        return
    fi
    case $command in
    run | view | taps | response | show | preset)
        if [[ $current != */* ]]; then
            local names
            names=$("$tool" params "$process" --names 2>/dev/null | sed 's/$/=/')
            COMPREPLY=($(compgen -W "$names" -- "$current"))
            ((${#COMPREPLY[@]})) && compopt -o nospace 2>/dev/null
        fi
        [[ $command == run ]] && COMPREPLY+=($(compgen -f -- "$current"))
        ;;
    esac
}
complete -F _odlflt odlflt
