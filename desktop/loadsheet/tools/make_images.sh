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
