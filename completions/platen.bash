# bash completion for Platen's programs: their options, the DOS device names where a program
# takes them, and file names.

_platen_complete() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local words=""
    case ${COMP_WORDS[0]##*/} in
    korvan)   words="/Q" ;;
    dobbrin)  words="/D /B /N PRN LPT1 LPT2 LPT3 COM1 COM2 COM3"
              if [[ ${prev^^} == /D ]]; then
                  COMPREPLY=($(compgen -f -X '!*.[Dd][Aa][Tt]' -- "$cur") $(compgen -d -- "$cur"))
                  return
              fi ;;
    vedrel)   words="NONE DEFAULT BATCHMODE /?" ;;
    tarnwick) words="/L /L# /M /R /A /N /?" ;;
    wendimar) words="/L /T /P /F /F: /V /C" ;;
    platen-preview)
              case $prev in
              --printer) COMPREPLY=($(compgen -W "escp pcl" -- "$cur")); return ;;
              --paper)   COMPREPLY=($(compgen -W "letter a4" -- "$cur")); return ;;
              --png)     COMPREPLY=($(compgen -d -- "$cur")); return ;;
              esac
              words="--printer --data --terminal --pdf --png --paper" ;;
    esac
    # An option is offered for a word that starts like one; a file name always.
    local IFS=$'\n'
    COMPREPLY=($(compgen -W "${words// /$'\n'}" -- "$cur") $(compgen -f -- "$cur"))
}
complete -o filenames -F _platen_complete korvan dobbrin vedrel tarnwick wendimar platen-preview
