#!/usr/bin/env bash
# A whole site built and rebuilt, side by side with the floor of the same
# work, in one sitting. The site: ALBUMS albums of PHOTOS photos each (1.1,
# 1.9 or 3 megapixels, made by the project's own encoder), every photo and
# album with a page head (title, description, keywords), the site kit and
# the sample's weft.ini in its icons folder.
#
# First build, from the bare photos and heads:
#   make-site      examples/make-site BIN OUT GALLERY (its copy of the
#                  gallery included)
#   foldmap        the manual's loop: a rebuild file in every folder
#                  (galstart), then foldmap
#   floor          vipsthumbnail over every photo in a process a core (xargs
#                  -P), then one writer of the same pages, each flushed and
#                  renamed into place (bench/site_writer.py)
# The thumbnail phase of each first build, in RUNS more runs: for make-site
# and foldmap from the start of the first album's minipix to the end of the
# last album's, the CPU of the suite's programs over that time (each started
# through a wrapper that notes its times); for the floor, its vipsthumbnail
# command. Its cores are the goal's "cores' worth of CPU".
# Rebuild after one photo (and its head) is added to one album, on a built
# site whose top folder's rebuild file also writes the catalogue (the
# manual's 3.10):
#   foldmap        foldmap: that album, then the top folder and pagebase
#   floor          vipsthumbnail over that album's photos, the writer of that
#                  album's pages and the top index, and the catalogue's floor
#                  (find + head -c 4096 of every page)
# The contenders take turns, run by run; each figure is the median of RUNS
# runs, each on a fresh copy (hard links: every program replaces files
# through a new name). Wall seconds, CPU seconds (every process), the cores'
# worth of CPU (CPU over wall), and the ratio to the floor.
#
#   bench/site.sh [ALBUMS [PHOTOS]]     defaults 40 100; RUNS=3 by default
#
# Builds a release tree in build-bench/ unless BIN names a folder of built
# programs. The site is made in WEFT_BENCH_DIR, else in TMPDIR or /tmp, and
# removed at the end. Not a test: timings depend on the machine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/scripts/packages.sh"
weft_ensure_packages libvips-tools
albums=${1:-40}
photos=${2:-100}
runs=${RUNS:-3}

build="$top/build-bench"
if [[ -z "${BIN:-}" ]]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j 4 --target minipix viewreel galleria galstart foldmap foldsig weftcmd \
    pagebase weftjpeg >/dev/null
  BIN="$build/bin"
fi
BIN=$(cd "$BIN" && pwd)
base=${WEFT_BENCH_DIR:-${TMPDIR:-/tmp}}
work=$(mktemp -d "$base/weft-site.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$top/bench/timing.sh"
cores=$(nproc)
export VIPS_CONCURRENCY=1

libs="$BIN/.."
c++ -O2 -std=c++20 -I"$top" "$top/bench/make_test_jpegs.cpp" "$libs/libweftjpeg.a" \
  "$libs/libweftshared.a" "$libs/libweftplatform.a" -ljpeg -o "$work/make_test_jpegs"

# PHOTOS photos of each size, made once (one process a size); album k links
# those of size k mod 3.
echo "Making $photos photos of each of three sizes ..." >&2
sizes=("1200 900" "1600 1200" "2000 1500")
for s in 0 1 2; do
  mkdir -p "$work/pool$s"
  # shellcheck disable=SC2086
  WEFTDRIVES="C=$work" "$work/make_test_jpegs" "C:\\pool$s" "$photos" ${sizes[$s]} 88 4 &
done
wait
mkdir -p "$work/extra"
WEFTDRIVES="C=$work" "$work/make_test_jpegs" 'C:\extra' 1 1600 1200 88 4

# The gallery: heads for the top, the albums and the photos; the photos
# linked from the pool.
echo "Laying out $albums albums ..." >&2
gallery="$work/gallery"
mkdir -p "$gallery/icons"
cp "$top/kit/"* "$top/examples/gallery/icons/weft.ini" "$gallery/icons/"
python3 - "$work" "$gallery" "$albums" <<'PY'
import os, random, sys
work, gallery, albums = sys.argv[1], sys.argv[2], int(sys.argv[3])
random.seed(11)
words = ["beach", "sea", "sand", "trip", "family", "city", "night", "snow", "cat", "dog",
         "garden", "river", "bridge", "train", "food", "party", "museum", "forest", "lake"]

def head(path, title):
    keywords = ", ".join(random.sample(words, random.randint(1, 4)))
    with open(path, "w") as f:
        f.write("<HTML><HEAD><TITLE>%s</TITLE>\n<META NAME=\"DESCRIPTION\" CONTENT=\"About %s\">\n"
                "<META NAME=\"KEYWORDS\" CONTENT=\"%s\">\n</HEAD><BODY></BODY></HTML>\n"
                % (title, title, keywords))

head(os.path.join(gallery, "index.htm"), "Photographs")
for a in range(1, albums + 1):
    folder = os.path.join(gallery, "album%02d" % a)
    os.makedirs(folder)
    head(os.path.join(folder, "index.htm"), "Album %d" % a)
    pool = os.path.join(work, "pool%d" % (a % 3))
    for name in sorted(os.listdir(pool)):
        os.link(os.path.join(pool, name), os.path.join(folder, name))
        head(os.path.join(folder, name[:-4] + ".htm"), "Photo %s of album %d" % (name[3:7], a))
PY

export BIN WORK="$work" TOP="$top" CORES="$cores"
rebuilt_album=album$(printf '%02d' $(((albums + 1) / 2)))
album_command="minipix & if not errorlevel 2 viewreel /B /H & if not errorlevel 2 galleria"

# fresh NAME FROM: a copy of FROM (hard links; the catalogue, which a shell
# redirection writes in place, copied whole) at $WORK/NAME.
fresh() {
  rm -rf "${WORK:?}/$1"
  cp -al "$2" "$WORK/$1"
  if [[ -f "$2/index.db" ]]; then cp --remove-destination "$2/index.db" "$WORK/$1/index.db"; fi
}

# rebuild_files SITE TOPCOMMAND: every folder's rebuild file, as the manual's
# first-build loop writes them; the top folder's runs TOPCOMMAND before foldsig.
rebuild_files() {
  local site=$1 folder
  while IFS= read -r folder; do
    mkdir -p "$folder/thumbs"
    local command="$album_command"
    [[ $folder == "$site" ]] && command+="$2"
    (cd "$site" && WEFTDRIVES="C=$site;D=/" "$BIN/galstart" "/$command & if not errorlevel 2 foldsig" \
      "C:${folder#"$site"}/New.txt")
  done < <(find "$site" -type d ! -name icons ! -name thumbs ! -path '*/icons/*')
}
export -f rebuild_files
export album_command

# add_photo SITE: one more photo and its head in the rebuilt album.
add_photo() {
  cp "$WORK/extra/img0001.jpg" "$1/$rebuilt_album/added.jpg"
  printf '<HTML><HEAD><TITLE>Added</TITLE>\n<META NAME="KEYWORDS" CONTENT="new">\n</HEAD></HTML>\n' \
    >"$1/$rebuilt_album/added.htm"
}

floor_thumbs='find "$SITE" -mindepth 2 -maxdepth 2 -name "*.jpg" -print0 |
  xargs -0 -P "$CORES" -n 20 vipsthumbnail -s 120x120 -o "thumbs/tn_%s_jpg.jpg"'
declare -A first=(
  [make-site]='"$TOP/examples/make-site" "$BIN" "$SITE" "$WORK/gallery" >/dev/null 2>&1'
  [foldmap]='rebuild_files "$SITE" "" && cd "$SITE" && WEFTDRIVES="C=$SITE;D=/" PATH="$BIN:$PATH" "$BIN/foldmap" >/dev/null 2>&1'
  [floor]="$floor_thumbs"' && python3 "$TOP/bench/site_writer.py" "$SITE"'
)
declare -A again=(
  [foldmap]='cd "$SITE" && WEFTDRIVES="C=$SITE;D=/" PATH="$BIN:$PATH" "$BIN/foldmap" >/dev/null 2>&1'
  [floor]='find "$SITE/$ALBUM" -maxdepth 1 -name "*.jpg" -print0 |
    xargs -0 -P "$CORES" -n 20 vipsthumbnail -s 120x120 -o "thumbs/tn_%s_jpg.jpg" &&
    python3 "$TOP/bench/site_writer.py" "$SITE" "$ALBUM" &&
    (cd "$SITE" && find . -type f -name "*.htm" -print0 | xargs -0 head -q -c 4096 >index.db)'
)
export ALBUM="$rebuilt_album"

# timed NAME COMMAND: "wall cpu" of COMMAND run with SITE=$WORK/NAME.
timed() {
  local wall cpu peak
  read -r wall cpu peak < <(SITE="$WORK/$1" measure "$2")
  echo "$wall $cpu"
}

bench_begin "$@"
echo "site: $albums albums of $photos photos ($(du -shL "$gallery" | cut -f1) of photos and heads), $cores cores"
declare -A walls cpus
for ((r = 0; r < runs; r++)); do
  echo "First build, run $((r + 1)) of $runs ..." >&2
  for name in make-site foldmap floor; do
    rm -rf "${work:?}/$name"
    if [[ $name != make-site ]]; then
      fresh "$name" "$gallery"
      for album in "$work/$name"/album*/; do mkdir -p "$album/thumbs"; done
    fi
    sync
    read -r wall cpu < <(timed "$name" "${first[$name]}")
    thumbs=$(find "$work/$name/$rebuilt_album/thumbs" -name 'tn_*' | wc -l)
    ((thumbs == photos)) || echo "note: $name made $thumbs thumbnails of $photos in $rebuilt_album" >&2
    walls[first,$name]+="$wall "
    cpus[first,$name]+="$cpu "
    load_sample
  done
  rm -rf "$work/make-site" "$work/floor"
done

# The built site of the rebuilds: foldmap's, with the catalogue written by
# the top folder's rebuild file, and signed again.
built="$work/built"
rm -rf "$built"
mv "$work/foldmap" "$built"
rebuild_files "$built" " & if not errorlevel 2 pagebase C: > index.db"
(cd "$built" && WEFTDRIVES="C=$built;D=/" PATH="$BIN:$PATH" "$BIN/foldmap" >/dev/null 2>&1) || true
for ((r = 0; r <= runs; r++)); do
  echo "Rebuild after one photo, run $r of $runs ..." >&2
  for name in foldmap floor; do
    fresh "$name" "$built"
    add_photo "$work/$name"
    sync
    read -r wall cpu < <(timed "$name" "${again[$name]}")
    [[ -f "$work/$name/$rebuilt_album/thumbs/tn_added_jpg.jpg" ]] ||
      echo "note: $name made no thumbnail of the added photo" >&2
    # The first round warms what the copies share.
    if ((r > 0)); then
      walls[again,$name]+="$wall "
      cpus[again,$name]+="$cpu "
    fi
    load_sample
  done
done

# The thumbnail phase of each first build, in RUNS more runs taken in turn,
# apart from those above so that nothing is added to their times. WRAP holds
# the suite's programs: those that do a folder's work (minipix, viewreel,
# galleria, foldsig) each a wrapper that notes "NAME FOLDER START WALL USER
# SYS" (bash's clock and time) in PHASE_LOG, the others links to the real
# ones. The phase runs from the start of the first album's minipix to the
# end of the last album's (the top folder's, which has no photos, runs
# last); its CPU is that of the noted programs, one that ran partly within
# the phase counted for that part at an even rate. The floor's phase is its
# vipsthumbnail command.
wrap="$work/wrap"
mkdir -p "$wrap"
for program in minipix viewreel galleria galstart foldmap foldsig weftcmd pagebase; do
  case $program in
    minipix | viewreel | galleria | foldsig)
      printf '%s\n' '#!/usr/bin/env bash' 'start=$EPOCHREALTIME' \
        "TIMEFORMAT=\"$program \$PWD \$start %3R %3U %3S\"" \
        "{ time \"$BIN/$program\" \"\$@\" 2>&3; } 3>&2 2>>\"\$PHASE_LOG\"" >"$wrap/$program"
      chmod +x "$wrap/$program" ;;
    *) ln -s "$BIN/$program" "$wrap/$program" ;;
  esac
done
export WRAP="$wrap" PHASE_LOG="$work/phase.log"
declare -A phase=(
  [make-site]='"$TOP/examples/make-site" "$WRAP" "$SITE" "$WORK/gallery" >/dev/null 2>&1'
  [foldmap]='rebuild_files "$SITE" "" && cd "$SITE" && WEFTDRIVES="C=$SITE;D=/" PATH="$WRAP:$PATH" "$BIN/foldmap" >/dev/null 2>&1'
)
# phase_of SITE: "wall cpu" of the phase, from PHASE_LOG.
phase_of() {
  awk -v site="$1" '
    { start[NR] = $3; end[NR] = $3 + $4; cpu[NR] = $5 + $6
      if ($1 == "minipix" && $2 != site) {
        if (!n++ || $3 < from) from = $3
        if ($3 + $4 > to) to = $3 + $4 } }
    END {
      if (!n) exit 1
      for (i = 1; i <= NR; i++) {
        lo = start[i] > from ? start[i] : from; hi = end[i] < to ? end[i] : to
        if (hi <= lo) continue
        used += end[i] > start[i] ? cpu[i] * (hi - lo) / (end[i] - start[i]) : cpu[i] }
      printf "%.6f %.6f\n", to - from, used }' "$PHASE_LOG"
}
for ((r = 0; r < runs; r++)); do
  echo "Thumbnail phase, run $((r + 1)) of $runs ..." >&2
  for name in make-site foldmap floor; do
    rm -rf "${work:?}/$name" "$PHASE_LOG"
    if [[ $name != make-site ]]; then
      fresh "$name" "$gallery"
      for album in "$work/$name"/album*/; do mkdir -p "$album/thumbs"; done
    fi
    sync
    if [[ $name == floor ]]; then
      read -r wall cpu < <(timed "$name" "$floor_thumbs")
    else
      timed "$name" "${phase[$name]}" >/dev/null
      read -r wall cpu < <(phase_of "$work/$name") || { echo "note: no minipix run noted for $name" >&2; continue; }
    fi
    walls[phase,$name]+="$wall "
    cpus[phase,$name]+="$cpu "
    load_sample
  done
  rm -rf "${work:?}/make-site" "$work/foldmap" "$work/floor"
done

med() { tr ' ' '\n' <<<"$1" | grep . | median; }
row() {  # row PHASE NAME LABEL
  local wall cpu floor
  wall=$(med "${walls[$1,$2]}")
  cpu=$(med "${cpus[$1,$2]}")
  floor=$(med "${walls[$1,floor]}")
  printf '| %s | %.1f | %.1f | %.1f | %.2f |\n' "$3" "$wall" "$cpu" "$(calc "$cpu / $wall")" \
    "$(calc "$wall / $floor")"
}
echo
echo "Seconds (median of $runs runs); cores: CPU seconds over wall seconds; ratio: wall time over the floor's"
echo
echo "| first build of $albums albums of $photos photos | wall s | CPU s | cores | ratio |"
echo "|---|---:|---:|---:|---:|"
row first make-site '`examples/make-site` (with its copy of the photos)'
row first foldmap 'galstart in every folder, then `foldmap`'
row first floor 'vipsthumbnail, a process a core, then one writer of the pages'
echo
echo "| rebuild after one photo added to one album | wall s | CPU s | cores | ratio |"
echo "|---|---:|---:|---:|---:|"
row again foldmap '`foldmap`: the album, then the top folder with `pagebase`'
row again floor "vipsthumbnail over the album, its pages and the top index, find + head of every page"
echo
echo "| thumbnail phase of the first build | wall s | CPU s | cores | ratio |"
echo "|---|---:|---:|---:|---:|"
row phase make-site '`examples/make-site`: first to last album minipix, the suite'"'"'s programs'"'"' CPU'
row phase foldmap 'galstart, then `foldmap`: the same'
row phase floor 'vipsthumbnail, a process a core'
echo
echo "(goals: first build within 0.6 of the floor's wall time with 6 cores' worth of CPU over the"
echo " thumbnail phase on a quiet machine; rebuild within 1.5 of the floor)"
bench_end
