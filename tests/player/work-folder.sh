# Sourced by the player's scripts: makes $1 the work folder `work` (its full
# path) and empties it for a fresh run. Only an empty folder, or one that
# such a run made (it holds .player-work), is emptied; any other stops the
# script, so that a mistyped path never loses files.
prepare_work_folder() {
  mkdir -p "$1"
  work=$(realpath "$1")
  if [ -n "$(ls -A "$work")" ] && [ ! -e "$work/.player-work" ]; then
    echo "$work is not empty and not a work folder of the player's: not touched" >&2
    exit 2
  fi
  find "$work" -mindepth 1 -delete
  touch "$work/.player-work"
}
