#!/usr/bin/env bash
# Regenerates every game clip into content/audio as 22050 Hz mono 16-bit WAV.
# The output is the same bytes on every run (no dither, fixed noise seeds), so the committed files
# only change when this script does. Needs sox and espeak-ng (Debian packages of the same names).
#
#   tools/make_sounds.sh [OUTPUT_DIR]     (default: content/audio beside this script's folder)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$(dirname "$here")/content/audio}

for tool in sox espeak-ng; do
    command -v "$tool" >/dev/null || { echo "make_sounds: '$tool' is missing (apt-get install $tool)" >&2; exit 1; }
done
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

RATE=22050
piece=(-r "$RATE" -c 1 -e floating-point -b 32)  # working files: float, so mixing keeps its precision
final=(-r "$RATE" -c 1 -e signed-integer -b 16)

# --- building blocks; every name is a working file in $tmp -----------------------------------

# gen NAME EFFECTS...: synthesize from nothing (synth, trim for silence, then any effects).
gen() { local n=$1; shift; sox -R -D -r $RATE -c 1 -n "${piece[@]}" "$tmp/$n.wav" "$@"; }
# fx NAME SOURCE EFFECTS...: a processed copy, with headroom so that filters cannot clip.
fx() { local n=$1 src=$2; shift 2; sox -R -D "$tmp/$src.wav" "${piece[@]}" "$tmp/$n.wav" gain -6 "$@"; }
# mix NAME VOLUME SOURCE [VOLUME SOURCE]...: sum of sources, each scaled, all starting together.
mix() {
    local n=$1; shift
    local args=()
    while (($#)); do args+=(-v "$1" "$tmp/$2.wav"); shift 2; done
    sox -R -D -m "${args[@]}" "${piece[@]}" "$tmp/$n.wav"
}
# chain NAME SOURCE...: sources one after another.
chain() {
    local n=$1; shift
    local args=()
    for s in "$@"; do args+=("$tmp/$s.wav"); done
    sox -R -D "${args[@]}" "${piece[@]}" "$tmp/$n.wav"
}
# rest NAME SECONDS: silence.
rest() { gen "$1" trim 0 "$2"; }
# emit CLIP SOURCE PEAK_DB [EFFECTS...]: the finished clip, normalised to a peak level.
emit() {
    local clip=$1 src=$2 peak=$3; shift 3
    sox -R -D "$tmp/$src.wav" "${final[@]}" "$out/$clip.wav" gain -6 "$@" gain -n "$peak"
}

# click NAME HZ SECONDS: a short metallic tick (band-limited noise with a ring).
click() {
    gen "$1_n" synth "$3" whitenoise bandpass "$2" 1.5q fade l 0 "$3" "$3" gain -n -1
    gen "$1_r" synth "$3" sine "$2" fade l 0 "$3" "$3" gain -n -1
    mix "$1" 0.7 "$1_n" 0.3 "$1_r"
}

# say NAME TEXT [ESPEAK-OPTIONS...]: speech, with the silence around it cut.
say() {
    local n=$1 text=$2; shift 2
    espeak-ng -v en-us+m3 "$@" -w "$tmp/$n.raw.wav" "$text"
    sox -R -D "$tmp/$n.raw.wav" "${piece[@]}" "$tmp/$n.wav" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse
}

# radio NAME TEXT: a squad voice over a field radio (narrow band, driven, with squelch clicks).
radio() {
    say "$1_v" "$2" -p 32 -s 150
    fx "$1_b" "$1_v" highpass 350 lowpass 3300 overdrive 8 gain -n -2
    gen "$1_s" synth 0.06 whitenoise bandpass 2200 0.7q fade l 0 0.06 0.06 gain -n -14
    rest "$1_g" 0.03
    chain "$1" "$1_s" "$1_g" "$1_b" "$1_s"
}

# shot NAME SECONDS LOWPASS_HZ THUMP_HZ: crack + noise body with fast decay + a low thump.
shot() {
    local n=$1 len=$2 lp=$3 thump=$4
    gen "${n}_c" synth 0.012 whitenoise fade l 0 0.012 0.012 gain -n -1
    gen "${n}_b" synth "$len" whitenoise lowpass "$lp" lowpass "$lp" fade l 0.001 "$len" "$len" gain -n -1
    gen "${n}_t" synth 0.14 sine "$thump":35 fade l 0 0.14 0.14 gain -n -1
    mix "$n" 0.25 "${n}_c" 0.5 "${n}_b" 0.35 "${n}_t"
}

# Semitones from A4 in sox's %N form, for note names like C4, Fs3 (F sharp 3), Bb2.
st() {
    local name=$1 base more
    case ${name:0:1} in
        C) base=-9 ;; D) base=-7 ;; E) base=-5 ;; F) base=-4 ;; G) base=-2 ;; A) base=0 ;; B) base=2 ;;
    esac
    more=${name:1}
    case $more in
        s*) base=$((base + 1)); more=${more:1} ;;
        b*) base=$((base - 1)); more=${more:1} ;;
    esac
    echo "%$((base + (more - 4) * 12))"
}

# tone NAME WAVE SECONDS NOTE [NOTE...]: notes sounding together, softly started and ended.
tone() {
    local n=$1 wave=$2 len=$3; shift 3
    local args=(synth "$len" "$wave" "$(st "$1")"); shift
    for note in "$@"; do args+=("$wave" mix "$(st "$note")"); done
    gen "$n" "${args[@]}" fade q 0.005 "$len" "$(awk "BEGIN{print $len/3}")" gain -n -1
}

# --- music: exact lengths in samples so each piece loops without a seam ------------------------

# note NAME WAVE SAMPLES NOTE|r [EFFECTS...]: one note (or a rest) of an exact length.
note() {
    local n=$1 wave=$2 len=$3 pitch=$4; shift 4
    if [[ $pitch == r ]]; then
        gen "$n" trim 0 "${len}s"
    else
        gen "$n" synth "${len}s" "$wave" "$(st "$pitch")" fade q 48s "${len}s" "$((len / 3))s" "$@"
    fi
}
# line NAME WAVE SAMPLES NOTE...: a melody or bass line of equal-length notes.
line() {
    local n=$1 wave=$2 len=$3; shift 3
    local parts=() i=0
    for p in "$@"; do
        note "${n}_$i" "$wave" "$len" "$p"
        parts+=("${n}_$i")
        i=$((i + 1))
    done
    chain "$n" "${parts[@]}"
}
# pad NAME WAVE SAMPLES CHORD...: held chords, one per bar; a chord is notes joined by '+'.
pad() {
    local n=$1 wave=$2 len=$3; shift 3
    local parts=() i=0
    for chord in "$@"; do
        IFS=+ read -r -a notes <<<"$chord"
        local args=(synth "${len}s" "$wave" "$(st "${notes[0]}")")
        for note in "${notes[@]:1}"; do args+=("$wave" mix "$(st "$note")"); done
        gen "${n}_$i" "${args[@]}" fade q "$((len / 6))s" "${len}s" "$((len / 4))s"
        parts+=("${n}_$i")
        i=$((i + 1))
    done
    chain "$n" "${parts[@]}"
}
# drums NAME STEP_SAMPLES BARS PATTERN: one bar of steps repeated; k kick, s snare, h hat, x kick+hat, . rest.
drums() {
    local n=$1 step=$2 bars=$3 pattern=$4
    local hit=$((step < 3300 ? step : 3300))
    gen "${n}_k" synth "${hit}s" sine 120:38 fade l 0 "${hit}s" "${hit}s" gain -n -1 pad 0 "$((step - hit))s"
    gen "${n}_sn" synth "${hit}s" whitenoise bandpass 1800 0.8q fade l 0 "${hit}s" "${hit}s" gain -n -3
    gen "${n}_st" synth "${hit}s" sine 190 fade l 0 "${hit}s" "${hit}s" gain -n -6
    mix "${n}_s0" 0.7 "${n}_sn" 0.3 "${n}_st"
    fx "${n}_s" "${n}_s0" pad 0 "$((step - hit))s"
    gen "${n}_h" synth 700s whitenoise highpass 7000 fade l 0 700s 700s gain -n -8 pad 0 "$((step - 700))s"
    mix "${n}_x" 0.8 "${n}_k" 0.6 "${n}_h"
    rest "${n}_." "${step}s"
    local parts=()
    for ((i = 0; i < ${#pattern}; i++)); do parts+=("${n}_${pattern:i:1}"); done
    chain "${n}_bar" "${parts[@]}"
    fx "$n" "${n}_bar" repeat "$((bars - 1))"
}

# Peak levels: impacts and shots near full scale, voices -2 dB, sustained tones lower (they sound
# louder at the same peak), music -16 dB so that it sits under everything else.

# --- UI -----------------------------------------------------------------------------------------

gen click_a synth 0.03 sine 1800 sine mix 3600 fade l 0.001 0.03 0.03
emit click click_a -6

# --- player ---------------------------------------------------------------------------------------

gen thud synth 0.14 sine 150:50 fade l 0 0.14 0.14 gain -n -1
say hurt1_v "oof!" -p 25 -s 170
fx hurt1_g hurt1_v pitch -200 overdrive 10 lowpass 2400 gain -n -1
mix hurt1 0.8 hurt1_g 0.35 thud
emit hurt_1 hurt1 -2
say hurt2_v "argh!" -p 20 -s 190
fx hurt2_g hurt2_v pitch -300 overdrive 12 lowpass 2200 gain -n -1
mix hurt2 0.8 hurt2_g 0.35 thud
emit hurt_2 hurt2 -2

tone mk1 sine 0.11 C5
tone mk2 sine 0.11 E5
tone mk3 sine 0.4 G5 C6
chain medkit_t mk1 mk2 mk3
gen medkit_h synth 0.35 pinknoise highpass 3000 fade q 0.05 0.35 0.25 gain -n -1
mix medkit 0.75 medkit_t 0.15 medkit_h
emit medkit medkit -5

# rifle magazine: out, in, then the bolt
click r1a 1800 0.05
gen r1slide synth 0.09 brownnoise bandpass 900 1q fade q 0.01 0.09 0.06 gain -n -6
mix r1out 0.7 r1a 0.4 r1slide
click r1b 2500 0.04
gen r1thump synth 0.06 sine 200:80 fade l 0 0.06 0.06 gain -n -3
mix r1in 0.6 r1b 0.4 r1thump
click r1c 3000 0.03
click r1d 2200 0.05
rest gap25 0.25
rest gap20 0.2
rest gap06 0.06
chain reload1 r1out gap25 r1in gap20 r1c gap06 r1d
emit reload_1 reload1 -3

# shells pushed in, then the pump back and forward
click r2a 2000 0.035
mix r2shell 0.6 r2a 0.35 thud
gen r2slide synth 0.1 brownnoise bandpass 1200 1q fade q 0.01 0.1 0.05 gain -n -2
click r2k 2600 0.03
chain r2pump r2slide r2k
rest gap12 0.12
rest gap08 0.08
chain reload2 r2shell gap12 r2shell gap20 r2pump gap08 r2pump
emit reload_2 reload2 -3

click gt_c 2800 0.02
gen gt_w synth 0.5 pinknoise bandpass 900 1.2q fade q 0.22 0.5 0.28 gain -n -1
gen gt_w2 synth 0.5 pinknoise bandpass 1700 1.5q fade q 0.3 0.5 0.2 gain -n -4
mix gt_air 0.6 gt_w 0.4 gt_w2
chain grenade_throw gt_c gt_air
emit grenade_throw grenade_throw -3

click gp_c 3500 0.02
gen gp_r synth 0.45 sine 3200 sine mix 4700 fade l 0 0.45 0.45 gain -n -1 pad 0.02
mix grenade_pin 0.6 gp_c 0.35 gp_r
emit grenade_pin grenade_pin -3

gen fs_b synth 0.14 brownnoise lowpass 450 highpass 40 fade l 0.002 0.14 0.14 gain -n -1
gen fs_c synth 0.05 whitenoise bandpass 2500 1q fade l 0 0.05 0.05 gain -n -1
mix footstep 0.8 fs_b 0.15 fs_c
emit footstep footstep -6

# --- feedback ---------------------------------------------------------------------------------------

gen ding synth 0.9 sine 1568 sine mix 3136 fade l 0 0.9 0.9 gain -n -1
say hs_v "Headshot!" -p 40 -s 165
fx hs_p hs_v highpass 150 overdrive 4 gain -n -1 pad 0.12
mix headshot 0.45 ding 0.75 hs_p
emit headshot headshot -1

click pg_c 1500 0.04
gen pg_b synth 0.12 sine 320:180 fade q 0.005 0.12 0.08 gain -n -1 pad 0.03
mix pickup_grenade 0.6 pg_c 0.5 pg_b
emit pickup_grenade pickup_grenade -5

tone ph1 triangle 0.06 C5
tone ph2 triangle 0.06 E5
tone ph3 triangle 0.06 G5
tone ph4 triangle 0.25 C6 E6
chain pickup_health ph1 ph2 ph3 ph4
emit pickup_health pickup_health -6

click pw_a 2200 0.04
rest gap07 0.07
click pw_b 3000 0.04
chain pw_cock pw_a gap07 pw_b
tone pw_stab sawtooth 0.35 C3 G3 C4
fx pw_chord pw_stab lowpass 1400 fade l 0 0.35 0.35 pad 0.1
mix pickup_weapon 0.6 pw_cock 0.45 pw_chord
emit pickup_weapon pickup_weapon -3

gen coin_1 synth 0.07 square 988 fade q 0.002 0.07 0.01 gain -n -1
gen coin_2 synth 0.35 square 1319 fade l 0.002 0.35 0.35 gain -n -1
chain coin_s coin_1 coin_2
emit coin coin_s -7 lowpass 5000

# --- outcome ----------------------------------------------------------------------------------------

# a brass-like fanfare: square and triangle together, softened
brass() {
    tone "$1_q" square "$2" "${@:3}"
    tone "$1_t" triangle "$2" "${@:3}"
    mix "$1_m" 0.4 "$1_q" 0.6 "$1_t"
    fx "$1" "$1_m" lowpass 3200
}
brass lc1 0.14 C5
brass lc2 0.14 E5
brass lc3 0.14 G5
rest gap04 0.04
brass lc4 0.22 E5
brass lc5 0.9 C5 E5 G5 C6
chain level_complete lc1 lc2 lc3 gap04 lc4 lc5
emit level_complete level_complete -4

brass lf1 0.32 G4
brass lf2 0.32 Fs4
brass lf3 0.32 F4
tone lf4_q square 1.1 E4
fx lf4 lf4_q lowpass 1800 bend 0.2,-120,0.8
chain level_failed lf1 lf2 lf3 lf4
emit level_failed level_failed -4

gen cheer_a synth 2.4 pinknoise bandpass 1400 0.6q tremolo 7 45 fade q 0.25 2.4 1.3 gain -n -1
gen cheer_b synth 2.4 pinknoise bandpass 2600 0.8q tremolo 11 60 fade q 0.4 2.4 1.1 gain -n -1
mix cheer 0.6 cheer_a 0.4 cheer_b
brass vc1 0.12 G4
brass vc2 0.12 C5
brass vc3 1.6 C4 E4 G4 C5
chain victory_tune vc1 vc2 vc3
mix victory 0.45 cheer 0.6 victory_tune
emit victory victory -1

# --- squad voices -------------------------------------------------------------------------------------

radio start_1 "Eliminate all hostiles."
radio start_2 "Move out, soldier."
radio start_3 "Clear the area."
radio kill_1 "Enemy down."
radio kill_2 "Nice shot."
radio kill_3 "Target eliminated."
radio kill_4 "Good kill."
for clip in start_1 start_2 start_3 kill_1 kill_2 kill_3 kill_4; do emit "$clip" "$clip" -2; done

# --- weapons and creatures ------------------------------------------------------------------------------

shot pistol 0.25 3500 180
emit shot_pistol pistol -1
shot rifle 0.38 2800 140
fx rifle_e rifle echo 0.8 0.6 70 0.25
emit shot_rifle rifle_e -1
shot smg 0.13 4500 220
emit shot_smg smg -1
shot shotgun 0.6 1600 100
gen shotgun_x synth 0.6 brownnoise lowpass 500 fade l 0.002 0.6 0.6 gain -n -1
mix shotgun_m 0.7 shotgun 0.3 shotgun_x
emit shot_shotgun shotgun_m -1
shot sniper 0.5 3200 120
gen sniper_pad trim 0 0.7
chain sniper_l sniper sniper_pad
fx sniper_r sniper_l reverb 60 50 90 100 0 0 gain -n -1
mix sniper_m 0.75 sniper_l 0.25 sniper_r
emit shot_sniper sniper_m -1
shot heavy 0.55 1200 80
fx heavy_d heavy overdrive 12 lowpass 2500
emit shot_heavy heavy_d -1

click df_a 2800 0.025
rest gap03 0.03
click df_b 1600 0.02
chain dry_fire df_a gap03 df_b
emit dry_fire dry_fire -4

gen laser_a synth 0.28 square 1800:250 fade l 0 0.28 0.28 gain -n -1
gen laser_b synth 0.28 sine 900:150 fade l 0 0.28 0.28 gain -n -1
mix laser 0.45 laser_a 0.55 laser_b
emit robot_shot laser -2 lowpass 4000

say za_v "raaagh!" -p 5 -s 130
fx za_g za_v pitch -600 overdrive 15 lowpass 2000 gain -n -1
gen za_s synth 0.6 sawtooth 85 gain -6 tremolo 22 80 lowpass 1200 fade q 0.05 0.6 0.3 gain -n -1
gen za_w synth 0.3 pinknoise bandpass 1000 1q fade q 0.1 0.3 0.2 gain -n -1
mix zombie_attack 0.6 za_g 0.3 za_s 0.2 za_w
emit zombie_attack zombie_attack -2

say zg_v "uuuuurrrgh" -p 0 -s 80
fx zg_g zg_v pitch -700 overdrive 10 lowpass 1500 gain -n -1
gen zg_s synth 1.4 sawtooth 62 gain -6 tremolo 6 60 lowpass 600 fade q 0.2 1.4 0.6 gain -n -1
mix zombie_groan 0.65 zg_g 0.35 zg_s
emit zombie_groan zombie_groan -3

gen rh_a synth 0.35 square 520:180 gain -6 tremolo 35 90 lowpass 3000 fade l 0 0.35 0.35 gain -n -1
gen rh_b synth 0.2 whitenoise gain -6 bandpass 3500 1q tremolo 60 100 fade l 0 0.2 0.2 gain -n -1
click rh_c 1400 0.05
mix robot_hurt 0.5 rh_a 0.25 rh_b 0.25 rh_c
emit robot_hurt robot_hurt -2

gen ex_c synth 0.05 whitenoise gain -6 lowpass 5000 fade l 0 0.05 0.05 gain -n -1
gen ex_b synth 2.4 brownnoise lowpass 420 highpass 25 fade l 0.004 2.4 2.4 gain -n -1
gen ex_r synth 2.4 brownnoise lowpass 140 highpass 25 fade t 0.01 2.4 2.3 gain -n -1
gen ex_t synth 0.45 sine 70:28 fade l 0 0.45 0.45 gain -n -1
mix ex_m 0.15 ex_c 0.45 ex_b 0.2 ex_r 0.3 ex_t
fx explosion ex_m overdrive 6
emit explosion explosion -1

gen im_r synth 0.3 sine 2300 sine mix 3450 sine mix 5100 fade l 0 0.3 0.3 gain -n -1
click im_c 4000 0.02
mix impact_metal 0.55 im_r 0.45 im_c
emit impact_metal impact_metal -3

gen if_b synth 0.1 brownnoise lowpass 700 highpass 40 fade l 0 0.1 0.1 gain -n -1
gen if_w synth 0.06 pinknoise bandpass 900 1q fade l 0 0.06 0.06 gain -n -1
mix impact_flesh 0.65 if_b 0.35 if_w
emit impact_flesh impact_flesh -4

gen bw_n synth 0.35 pinknoise bandpass 2500 0.5q gain -n -1
gen bw_s synth 0.35 sine 3200:1600 gain -n -1
mix bw_m 0.75 bw_n 0.25 bw_s
fx bullet_whiz bw_m fade q 0.22 0.35 0.13
emit bullet_whiz bullet_whiz -4

# --- countdown ----------------------------------------------------------------------------------------

gen beep synth 0.15 sine 880 square mix 880 fade q 0.004 0.15 0.03 gain -n -1
emit countdown_beep beep -8 lowpass 3500
gen horn_a synth 1.0 sawtooth 233 sawtooth mix 311 sawtooth mix 117 fade q 0.02 1.0 0.25 gain -n -1
emit match_end horn_a -5 lowpass 2400

# --- music (loops) ------------------------------------------------------------------------------------

# menu: calm, 90 beats a minute, Am F C G, 4 bars
b=14700
pad mm_pad triangle $((b * 4)) A3+C4+E4 F3+A3+C4 C4+E4+G4 G3+B3+D4
line mm_bass sine $((b * 2)) A2 E2 F2 C3 C3 G2 G2 D3
line mm_arp sine $((b / 2)) \
    A4 C5 E5 C5 A4 C5 E5 C5  F4 A4 C5 A4 F4 A4 C5 A4 \
    C5 E5 G5 E5 C5 E5 G5 E5  G4 B4 D5 B4 G4 B4 D5 B4
fx mm_pad_f mm_pad lowpass 1200
mix music_menu 0.45 mm_pad_f 0.4 mm_bass 0.15 mm_arp
emit music_menu music_menu -16

# gameplay: tense, 105 beats a minute, Em C D Bm, 4 bars
b=12600
pad mg_pad sawtooth $((b * 4)) E3+G3+B3 C3+E3+G3 D3+Fs3+A3 B2+D3+Fs3
fx mg_pad_f mg_pad lowpass 900
line mg_bass square $((b / 2)) \
    E2 E2 E3 E2 E2 E2 D3 E2  C2 C2 C3 C2 C2 C2 B2 C2 \
    D2 D2 D3 D2 D2 D2 A2 D2  B1 B1 B2 B1 B1 B1 Fs2 B1
fx mg_bass_f mg_bass lowpass 600
drums mg_drums $((b / 2)) 4 xhshxhsh
mix music_gameplay 0.35 mg_pad_f 0.35 mg_bass_f 0.3 mg_drums
emit music_gameplay music_gameplay -16

# team deathmatch: driving, 140 beats a minute, Dm Bb C Dm Bb A, 6 bars
b=9450
pad mt_pad square $((b * 4)) D3+F3+A3 Bb2+D3+F3 C3+E3+G3 D3+F3+A3 Bb2+D3+F3 A2+Cs3+E3
fx mt_pad_f mt_pad lowpass 1100
line mt_bass sawtooth $((b / 2)) \
    D2 D3 D2 D3 D2 D3 D2 D3  Bb1 Bb2 Bb1 Bb2 Bb1 Bb2 Bb1 Bb2  C2 C3 C2 C3 C2 C3 C2 C3 \
    D2 D3 D2 D3 D2 D3 D2 D3  Bb1 Bb2 Bb1 Bb2 Bb1 Bb2 Bb1 Bb2  A1 A2 A1 A2 A1 A2 A1 A2
fx mt_bass_f mt_bass lowpass 700
drums mt_drums $((b / 2)) 6 xhshxxsh
mix music_tdm 0.3 mt_pad_f 0.4 mt_bass_f 0.3 mt_drums
emit music_tdm music_tdm -16

echo "make_sounds: wrote $(find "$out" -maxdepth 1 -name '*.wav' | wc -l) clips to $out"
