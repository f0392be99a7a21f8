#!/usr/bin/env bash
# Draws the load planner's pictures into the sample simulator folder's Loadsheet/img with
# ImageMagick: the cabin seen from above (760 x 150, nose to the left; the flight deck and the two
# galleys shaded, so that seats placed over them show) and the four seat pictures. The pictures of occupied seats have
# a white background, which the program draws transparent (the bottom-left pixel's colour).
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/sample-sim/Loadsheet/img"
mkdir -p "$out"

convert -size 760x150 xc:'#f4f4f0' \
  -fill '#dde3ea' -stroke '#7a8694' -strokewidth 1 \
  -draw "polygon 330,22 470,22 560,0 600,0 520,22 330,22" \
  -draw "polygon 330,128 470,128 560,149 600,149 520,128 330,128" \
  -fill '#fbfbf8' -stroke '#4a5562' -strokewidth 2 \
  -draw "roundrectangle 110,22 700,128 20,20" \
  -draw "path 'M 110,22 C 40,24 8,60 6,75 C 8,90 40,126 110,128 Z'" \
  -draw "path 'M 700,22 L 756,58 L 756,92 L 700,128 Z'" \
  -stroke '#9aa4ae' -strokewidth 1 -fill none -draw "line 40,75 100,75" -fill '#e6e9ec' \
  -draw "rectangle 112,40 140,110" \
  -draw "rectangle 222,28 240,122" -draw "rectangle 682,28 697,122" \
  -fill '#4a5562' -stroke none -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 9 \
  -draw "text 34,70 'FLT DECK'" -draw "text 224,34 'G'" -draw "text 685,34 'G'" \
  -depth 8 -define png:exclude-chunks=date,time "$out/Cabin.png"

seat() {  # seat <file> <size> <background> <seat colour> <outline> <occupied 0/1>
  local file=$1 size=$2 bg=$3 fill=$4 line=$5 occupied=$6 m=$(( $2 - 2 ))
  local args=(-size "${size}x${size}" xc:"$bg" -fill "$fill" -stroke "$line"
              -draw "roundrectangle 1,1 $m,$m 2,2"
              -fill "$line" -stroke none -draw "rectangle $(( m - 2 )),1 $m,$m")
  if [ "$occupied" = 1 ]; then
    local c=$(( size / 2 - 1 )) r=$(( size / 4 ))
    args+=(-fill '#f2c9a0' -stroke '#805030' -draw "circle $c,$c $c,$(( c - r ))")
  fi
  convert "${args[@]}" -type TrueColor BMP3:"$out/$file"
}
seat EcoSeatEmpty.bmp 14 '#f4f4f0' '#ffffff' '#7d8790' 0
seat EcoSeatLoad.bmp 14 '#ffffff' '#3d7fd9' '#1d4680' 1
seat BusSeatEmpty.bmp 18 '#f4f4f0' '#fff8e8' '#8a7a5a' 0
seat BusSeatLoad.bmp 18 '#ffffff' '#c0392b' '#6e1f17' 1

# The load sheet's pictograms, 138 x 68, black on white and without grey edges: the program lays
# them over the sheet so that their white leaves the sheet as it is. DispGravity: the aircraft from
# the side balanced on its centre of gravity; DispLoad: the aircraft from above with its holds
# loaded; 2_Pilot: the second pilot.
pictogram() {  # pictogram <file> <draw arguments...>
  local file=$1
  shift
  convert -size 138x68 xc:white +antialias -fill none -stroke black -strokewidth 2 "$@" \
    -type TrueColor BMP3:"$out/$file"
}
pictogram DispGravity.bmp \
  -draw "path 'M 8,40 C 12,32 20,30 30,30 L 110,30 L 124,10 L 132,10 L 129,33 L 118,42 L 30,44 C 18,44 10,43 8,40 Z'" \
  -draw "roundrectangle 90,22 114,29 3,3" -draw "line 56,44 84,44" -draw "line 20,62 118,62" \
  -strokewidth 1 -fill white -draw "circle 70,37 70,29" \
  -fill black -draw "path 'M 70,37 L 62,37 A 8,8 0 0,1 70,29 Z'" \
  -draw "path 'M 70,37 L 78,37 A 8,8 0 0,1 70,45 Z'" \
  -draw "polygon 70,50 63,61 77,61"
pictogram DispLoad.bmp \
  -draw "roundrectangle 6,27 130,41 7,7" \
  -draw "polygon 56,27 76,27 94,4 86,4" -draw "polygon 56,41 76,41 94,64 86,64" \
  -draw "polygon 116,27 124,27 132,16 128,16" -draw "polygon 116,41 124,41 132,52 128,52" \
  -fill black -strokewidth 1 -draw "rectangle 22,31 48,37" -draw "rectangle 84,31 108,37"
pictogram 2_Pilot.bmp \
  -draw "circle 44,40 44,27" -draw "arc 18,56 70,88 180,360" \
  -fill black -draw "polygon 26,26 62,26 58,14 30,14" -draw "rectangle 24,26 64,29" \
  -stroke none -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf -pointsize 44 \
  -draw "text 84,56 '2'"
