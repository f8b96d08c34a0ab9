#!/usr/bin/env bash
# Regenerates the program's resources from Debian tools (imagemagick, sox, fp-utils'
# chmcmd and the DejaVu fonts): the skinned windows' pictures, the folder icons, the click
# sound and the help file. The outputs are committed, so the build never needs these tools.
# Run it again after changing a drawing, pictures.txt or the help pages.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
pictures=$here/pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in convert identify sox chmcmd chmls iconv python3; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done
bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[ -f "$bold" ] || { echo "missing font: $bold (package fonts-dejavu-core)" >&2; exit 1; }

# One palette for every window.
ink='#1b2a45'          # drawn labels and button texts
strip_top='#2f5f9f'    # title strip, a gradient from top to bottom
strip_bottom='#163361'
heading='#ffd75e'      # the window's heading on the strip
body_top='#f4f7fc'     # window body
body_bottom='#d6e0ef'
edge='#5d7499'         # outlines of fields and buttons
field='#ffffff'

# PNG files stay free of dates and other varying chunks.
png_clean=(-define png:exclude-chunks=date,time,tIME +set date:create +set date:modify)

# ---------------------------------------------------------------------------------------
# Helpers. Every picture is first a PNG in the work folder; bmp() writes the final file.

# vgradient W H FROM TO OUT: a top-to-bottom gradient.
vgradient() {
  convert -size "$1x$2" "gradient:$3-$4" "${png_clean[@]}" "$5"
}

# size_of ID: "W H" as pictures.txt gives it.
size_of() {
  local line
  line=$(awk -v id="$1" '$1 == id { print $2, $3 }' "$here/pictures.txt")
  [ -n "$line" ] || { echo "picture $1 is not in pictures.txt" >&2; exit 1; }
  echo "$line"
}

# bmp PNG ID: the final 24-bit BMP of a picture, refused unless it has the listed size.
bmp() {
  local want have
  want=$(size_of "$2")
  have=$(identify -format '%w %h' "$1")
  [ "$want" = "$have" ] || { echo "$2 is $have, pictures.txt says $want" >&2; exit 1; }
  convert "$1" -background white -alpha remove -alpha off -type TrueColor "BMP3:$pictures/$2.bmp"
  echo "$2" >>"$work/drawn"
}

# text IMAGE FONT SIZE COLOUR GRAVITY X Y TEXT: draws a text onto IMAGE in place.
text() {
  convert "$1" -font "$2" -pointsize "$3" -fill "$4" -stroke none -gravity "$5" \
    -annotate "+$6+$7" "$8" "${png_clean[@]}" "$1"
}

# put IMAGE OVER X Y: composites OVER onto IMAGE at (X, Y) in place.
put() {
  convert "$1" "$2" -geometry "+$3+$4" -composite "${png_clean[@]}" "$1"
}

# ---------------------------------------------------------------------------------------
# Icons, drawn at 256 pixels and scaled down.

big=256
vgradient $big $big '#ffe27c' '#f0b22e' "$work/folder-front.png"
vgradient $big $big '#ffe58c' '#d0920f' "$work/gold.png"
vgradient $big $big '#5e5e5e' '#0d0d0d' "$work/black.png"

convert -size ${big}x$big xc:none -stroke '#9a680b' -strokewidth 5 -fill '#e3a82a' \
  -draw 'roundrectangle 14,38 112,92 14,14' \
  -draw 'roundrectangle 14,62 242,222 14,14' \
  -stroke '#c9c0aa' -strokewidth 3 -fill '#fffdf6' -draw 'rectangle 32,76 224,140' \
  -stroke '#9a680b' -strokewidth 5 -tile "$work/folder-front.png" \
  -draw 'polygon 6,106 250,106 236,226 20,226' +tile \
  -stroke '#fff3c4' -strokewidth 3 -draw 'line 14,114 242,114' \
  "${png_clean[@]}" "$work/folder.png"

# padlock BODY SHACKLE SHINE EDGE KEYHOLE OUT. The shackle is a closed loop whose lower
# half the body hides.
padlock() {
  convert -size ${big}x$big xc:none -fill none \
    -stroke "$2" -strokewidth 26 -draw 'roundrectangle 80,44 176,200 48,48' \
    -stroke "$3" -strokewidth 6 -draw 'line 75,92 75,118' \
    -stroke "$4" -strokewidth 6 -tile "$1" -draw 'roundrectangle 40,120 216,244 22,22' +tile \
    -stroke none -fill "$5" -draw 'circle 128,166 128,183' \
    -draw 'polygon 119,172 137,172 143,214 113,214' \
    "${png_clean[@]}" "$6"
}
padlock "$work/gold.png" '#8f979f' '#dde3ea' '#7a5200' '#5a3a00' "$work/padlock-gold.png"
padlock "$work/black.png" '#3c3c3c' '#8a8a8a' '#000000' '#d4d4d4' "$work/padlock-black.png"

# folder_with PADLOCK PERCENT OUT: the folder with a smaller padlock at its lower right.
folder_with() {
  convert "$1" -resize "$2%" "$work/small-lock.png"
  local at=$((256 - 256 * $2 / 100 + 2))
  convert "$work/folder.png" "$work/small-lock.png" -geometry "+$at+$at" -composite \
    "${png_clean[@]}" "$3"
}
cp "$work/folder.png" "$work/look1.png"
cp "$work/padlock-gold.png" "$work/look2.png"
folder_with "$work/padlock-gold.png" 62 "$work/look3.png"
folder_with "$work/padlock-black.png" 62 "$work/look4.png"
# At 16 pixels a padlock of that size would be a few dots: the small sizes get a bigger one.
folder_with "$work/padlock-gold.png" 78 "$work/look3-large-lock.png"
folder_with "$work/padlock-black.png" 78 "$work/look4-large-lock.png"
cp "$work/look1.png" "$work/look1-large-lock.png"
cp "$work/look2.png" "$work/look2-large-lock.png"

# scaled LOOK SIZE: the look at SIZE pixels, in the work folder as lookN-SIZE.png.
scaled() {
  convert "$work/$1.png" -filter Lanczos -resize "$2x$2" "${png_clean[@]}" "$work/$1-$2.png"
}
for n in 1 2 3 4; do
  scaled "look$n" 32
  scaled "look$n" 48
  scaled "look$n-large-lock" 16
  convert "$work/look$n-large-lock-16.png" "$work/look$n-32.png" "$work/look$n-48.png" \
    "$here/icon$n.ico"
done
cp "$here/icon3.ico" "$here/cofrix.ico"
# The product's mark in the title strips and the About picture.
for size in 20 56 72; do scaled look3 $size; done

# ---------------------------------------------------------------------------------------
# The parts of a skinned window.

# body W H OUT: the window's body with a thin frame.
body() {
  vgradient "$1" "$2" "$body_top" "$body_bottom" "$3"
  convert "$3" -fill none -stroke "$strip_bottom" -strokewidth 1 \
    -draw "rectangle 0,0 $(($1 - 1)),$(($2 - 1))" "${png_clean[@]}" "$3"
}

# strip IMAGE W H ICON NAMESIZE: the title strip across the top of IMAGE: the product icon
# and name on the left, a light edge above and a dark one below.
strip() {
  local image=$1 w=$2 h=$3 icon=$4 namesize=$5
  vgradient "$w" "$h" "$strip_top" "$strip_bottom" "$work/strip.png"
  convert "$work/strip.png" -fill none -stroke '#6f97cf' -draw "line 0,0 $((w - 1)),0" \
    -stroke '#0c1f40' -draw "line 0,$((h - 1)) $((w - 1)),$((h - 1))" \
    "${png_clean[@]}" "$work/strip.png"
  local size
  size=$(identify -format '%h' "$work/$icon")
  put "$work/strip.png" "$work/$icon" 6 $(((h - size) / 2))
  text "$work/strip.png" "$bold" "$namesize" white West $((size + 11)) 0 "Cofrix"
  put "$image" "$work/strip.png" 0 0
}

# button W H LABEL STATE SIZE OUT: a rounded button, "up" or "down", with its label.
button() {
  local w=$1 h=$2 label=$3 state=$4 size=$5 out=$6 shift=0
  if [ "$state" = up ]; then
    vgradient "$w" "$h" '#ffffff' '#cdd8ea' "$work/face.png"
  else
    vgradient "$w" "$h" '#b3c3dc' '#e6ecf5' "$work/face.png"
    shift=1
  fi
  convert -size "${w}x$h" xc:none -tile "$work/face.png" -stroke "$edge" -strokewidth 1 \
    -draw "roundrectangle 0.5,0.5 $((w - 1)).5,$((h - 1)).5 5,5" +tile \
    "${png_clean[@]}" "$out"
  if [ "$state" = down ]; then
    convert "$out" -fill none -stroke '#8ea1bf' \
      -draw "line 3,1.5 $((w - 4)),1.5" "${png_clean[@]}" "$out"
  fi
  text "$out" "$bold" "$size" "$ink" Center "$shift" "$shift" "$label"
}

# press IMAGE X Y W H LABEL SIZE ID: draws the button on IMAGE at (X, Y) and writes its
# pressed face, the same place of IMAGE with the button drawn down, as picture ID.
press() {
  local image=$1 x=$2 y=$3 w=$4 h=$5 label=$6 size=$7 id=$8
  button "$w" "$h" "$label" up "$size" "$work/up.png"
  put "$image" "$work/up.png" "$x" "$y"
  button "$w" "$h" "$label" down "$size" "$work/down.png"
  convert "$image" -crop "${w}x$h+$x+$y" +repage "$work/down.png" -composite \
    "${png_clean[@]}" "$work/$id.png"
  bmp "$work/$id.png" "$id"
}

# entry IMAGE X1 Y1 X2 Y2 COLOUR: a sunken entry field.
entry() {
  convert "$1" -fill "$6" -stroke "$edge" -strokewidth 1 \
    -draw "rectangle $2.5,$3.5 $4.5,$5.5" -fill none -stroke '#b6c3d6' \
    -draw "line $(($2 + 1)),$(($3 + 1)).5 $(($4 - 1)),$(($3 + 1)).5" \
    "${png_clean[@]}" "$1"
}

# ---------------------------------------------------------------------------------------
# The password prompt: three skins that differ in their heading, and the pressed OK.
# The layout follows the window's controls: drag strip 0..27, the entry box at (93, 33)
# 157 x 13 with its own colour, the OK hot area at (255, 27) 40 x 25.

prompt_entry='#dcecf9'
for skin in configurar:CONFIGURAR proteger:PROTEGER desproteger:DESPROTEGER; do
  id=senha_${skin%%:*}
  body 310 76 "$work/$id.png"
  strip "$work/$id.png" 310 27 look3-20.png 12
  text "$work/$id.png" "$bold" 11 "$heading" NorthEast 10 6 "${skin##*:}"
  text "$work/$id.png" "$bold" 9 "$ink" NorthWest 38 33 "Senha:"
  entry "$work/$id.png" 90 30 252 48 "$prompt_entry"
  press "$work/$id.png" 255 27 40 25 OK 9 senha_ok_pressionado
  bmp "$work/$id.png" "$id"
done

# ---------------------------------------------------------------------------------------
# The change-password window: drag strip 5..49, entry boxes at (140, 62) and (141, 108),
# Cancelar at (179, 151) and OK at (289, 151), each 96 x 24.

image=$work/alterar_senha_fundo.png
body 411 194 "$image"
strip "$image" 411 52 look3-32.png 15
text "$image" "$bold" 14 "$heading" NorthEast 14 14 "Alterar Senha"
text "$image" "$bold" 9 "$ink" NorthEast 281 64 "Digite a senha:"
text "$image" "$bold" 9 "$ink" NorthEast 281 110 "Confirme:"
entry "$image" 136 59 381 82 "$field"
entry "$image" 136 105 381 128 "$field"
convert "$image" -fill none -stroke '#b6c3d6' -draw "line 12,141.5 398,141.5" \
  "${png_clean[@]}" "$image"
press "$image" 179 151 96 24 Cancelar 9 alterar_senha_cancelar_pressionado
press "$image" 289 151 96 24 OK 9 alterar_senha_ok_pressionado
bmp "$image" alterar_senha_fundo

# ---------------------------------------------------------------------------------------
# The main window: title strip 0..56 (the version label lies on it at (342, 28)), the
# menu line with Ajuda and Sobre at y 61, the icon row at y 128 (x 34, 112, 192, 276), the
# "Alterar Senha" button at (23, 218) 121 x 33 and OK at (329, 227) 120 x 31.

image=$work/principal_fundo.png
body 480 288 "$image"
strip "$image" 480 57 look3-48.png 24
convert "$image" -fill '#e6edf7' -stroke none -draw 'rectangle 1,57 478,78' \
  -stroke '#aebbd0' -draw 'line 1,78.5 478,78.5' "${png_clean[@]}" "$image"
# A light plate under the version label, whose text is dark like the other labels'.
convert "$image" -fill '#e6edf7' -stroke '#8ea6c9' -strokewidth 1 \
  -draw 'roundrectangle 336.5,25.5 389.5,45.5 8,8' "${png_clean[@]}" "$image"
text "$image" "$bold" 10 "$ink" NorthWest 28 92 "Escolha o ícone para as pastas protegidas"
# The icon row's panel.
convert "$image" -fill '#fbfcfe' -stroke '#aebbd0' -strokewidth 1 \
  -draw 'roundrectangle 24.5,119.5 349.5,187.5 6,6' "${png_clean[@]}" "$image"
convert "$image" -fill none -stroke '#aebbd0' -draw 'line 14,204.5 466,204.5' \
  "${png_clean[@]}" "$image"
# The product's mark on the right.
put "$image" "$work/look3-72.png" 375 116
cells=("1 34 63" "2 112 62" "3 192 63" "4 276 63")
for cell in "${cells[@]}"; do
  read -r n x w <<<"$cell"
  put "$image" "$work/look$n-48.png" $((x + (w - 48) / 2)) 129
done
# Each highlight is its cell of the background with a selection frame under the icon.
for cell in "${cells[@]}"; do
  read -r n x w <<<"$cell"
  id=principal_icone${n}_destaque
  convert "$image" -crop "${w}x51+$x+128" +repage -fill '#cfe0f8' -stroke '#3f6fb5' \
    -strokewidth 1 -draw "roundrectangle 0.5,0.5 $((w - 1)).5,50.5 5,5" \
    "$work/look$n-48.png" -geometry "+$(((w - 48) / 2))+1" -composite \
    "${png_clean[@]}" "$work/$id.png"
  bmp "$work/$id.png" "$id"
done
press "$image" 23 218 121 33 "Alterar Senha" 9 principal_alterar_pressionado
press "$image" 329 227 120 31 OK 10 principal_ok_pressionado
bmp "$image" principal_fundo

# The hand cursor of the links: white hand, black outline, index finger up; its hot spot
# is the finger's tip. The .cur carries the transparency, the BMP lies on white.
hand='polygon 9,2 10,1 11,1 12,2 12,9 13,8 15,8 16,9 16,10 17,9 19,9 20,10 20,12 21,11 22,11 23,12 23,21 21,25 21,30 10,30 10,26 3,18 3,16 4,15 6,15 9,18'
convert -size 32x32 xc:none +antialias -fill white -stroke black -strokewidth 1 \
  -draw "$hand" -draw 'line 12,10 12,15' -draw 'line 16,10 16,15' -draw 'line 20,12 20,15' \
  "${png_clean[@]}" "$work/principal_cursor_mao.png"
bmp "$work/principal_cursor_mao.png" principal_cursor_mao
convert "$work/principal_cursor_mao.png" "$work/hand.ico"
# A cursor file is an icon file with type 2 and each image's hot spot where an icon keeps
# its planes and bit count.
python3 - "$work/hand.ico" "$pictures/principal_cursor_mao.cur" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
reserved, kind, count = struct.unpack_from("<HHH", data, 0)
assert (reserved, kind, count) == (0, 1, 1), "unexpected icon header"
struct.pack_into("<H", data, 2, 2)
struct.pack_into("<HH", data, 6 + 4, 10, 1)
open(sys.argv[2], "wb").write(data)
PY

# ---------------------------------------------------------------------------------------
# The progress bar: a dark frame, the track inside it at (2, 2), a light slider that
# darkens at its right end, and the "OK" bar of a finished request.

image=$work/progresso_moldura.png
vgradient 133 11 '#3a4763' '#141b2b' "$image"
convert "$image" -fill none -stroke '#0a0e18' -draw 'roundrectangle 0.5,0.5 132.5,10.5 3,3' \
  "${png_clean[@]}" "$image"
bmp "$image" progresso_moldura

vgradient 129 7 '#0b101c' '#1e283c' "$work/progresso_trilha.png"
bmp "$work/progresso_trilha.png" progresso_trilha

# A turned gradient runs from its right end (the first colour) to its left end.
convert -size 7x170 'gradient:#eaf5ff-#6fa6e4' -rotate 90 "$work/light.png"
convert -size 7x36 'gradient:#1e283c-#eaf5ff' -rotate 90 "$work/dark.png"
convert "$work/light.png" "$work/dark.png" +append "$work/slider.png"
vgradient 206 7 '#ffffff' '#8a8a8a' "$work/shade.png"
convert "$work/slider.png" "$work/shade.png" -compose Multiply -composite \
  "${png_clean[@]}" "$work/progresso_cursor.png"
bmp "$work/progresso_cursor.png" progresso_cursor

image=$work/progresso_ok.png
vgradient 135 17 '#3a4763' '#141b2b' "$image"
vgradient 135 17 '#7fd37a' '#2b8a35' "$work/green.png"
convert "$image" -tile "$work/green.png" -stroke '#0a0e18' -strokewidth 1 \
  -draw 'roundrectangle 0.5,0.5 134.5,16.5 4,4' +tile "${png_clean[@]}" "$image"
text "$image" "$bold" 9 white Center 0 0 OK
bmp "$image" progresso_ok

# ---------------------------------------------------------------------------------------
# The About window's product picture.

image=$work/sobre_produto.png
vgradient 74 145 "$strip_top" '#0f2449' "$image"
put "$image" "$work/look3-56.png" 9 18
text "$image" "$bold" 13 white North 0 86 "Cofrix"
convert "$image" -fill none -stroke "$heading" -draw 'line 14,110.5 59,110.5' \
  "${png_clean[@]}" "$image"
bmp "$image" sobre_produto

# Every listed picture must have been drawn by this run.
missing=$(grep -v '^#' "$here/pictures.txt" | awk 'NF { print $1 }' | sort | comm -23 - <(sort -u "$work/drawn"))
[ -z "$missing" ] || { echo "not drawn: $missing" >&2; exit 1; }

# ---------------------------------------------------------------------------------------
# The click of a finished request; -R keeps sox from dithering at random.
sox -R -n -r 44100 -b 16 -c 1 "$here/p_click.wav" synth 0.015 sine 1800 fade l 0 0.015 0.012 vol 0.8

# ---------------------------------------------------------------------------------------
# The pictures of the windows in the help: the progress bar composed from its own pictures
# (full, and finished), and the other windows as the end-to-end run photographs the real
# program on its virtual display (tests/e2e/expected; run this again after refreshing them).
convert "$pictures/progresso_moldura.bmp" "$pictures/progresso_trilha.bmp" -geometry +2+2 -composite \
  \( "$pictures/progresso_cursor.bmp" -crop 129x7+0+0 +repage \) -geometry +2+2 -composite \
  "${png_clean[@]}" "$here/help/progresso.png"
convert "$pictures/progresso_ok.bmp" "${png_clean[@]}" "$here/help/progresso-ok.png"
shots=$here/../tests/e2e/expected
while read -r shot page; do
  [ -f "$shots/$shot.png" ] || { echo "missing window picture: $shots/$shot.png" >&2; exit 1; }
  cp "$shots/$shot.png" "$here/help/$page.png"
done <<'SHOTS'
senha-configurar senha-configurar
senha-proteger senha-proteger
senha-desproteger senha-desproteger
alterar-senha alterar-senha
principal principal
sobre sobre
atualizacao atualizacao
message-define-password mensagem-definir-senha
message-password-saved mensagem-senha-cadastrada
message-protect-failed mensagem-proteger-falhou
message-unprotect-failed mensagem-desproteger-falhou
message-download-failed mensagem-download-falhou
SHOTS

# The help file, compiled in the work folder so that the sources stay clean. The viewer
# reads the table of contents in the language's ANSI code page; the pages say UTF-8.
cp -r "$here/help" "$work/help"
iconv -f UTF-8 -t WINDOWS-1252 "$here/help/Cofrix.hhc" >"$work/help/Cofrix.hhc"
(cd "$work/help" && chmcmd Cofrix.hhp >"$work/chmcmd.log" 2>&1) || { cat "$work/chmcmd.log" >&2; exit 1; }
# The compiler stamps the time twice: in the file header and as the first entry (code 10)
# of the #SYSTEM stream. Both are set to zero so that a new run gives the same file.
python3 - "$work/help/Cofrix.chm" "$here/Cofrix.chm" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
assert data[:4] == b"ITSF", "not a compiled help file"
struct.pack_into("<I", data, 0x10, 0)
system = b"\x03\x00\x00\x00\x0a\x00\x04\x00"
assert data.count(system) == 1, "cannot find the #SYSTEM time stamp"
at = data.index(system) + len(system)
data[at:at + 4] = bytes(4)
open(sys.argv[2], "wb").write(data)
PY
listing=$(chmls list "$here/Cofrix.chm" 2>/dev/null)
for page in $(sed -n '/^\[FILES\]/,$p' "$here/help/Cofrix.hhp" | grep -v '^\['); do
  grep -q "/$page\$" <<<"$listing" || { echo "Cofrix.chm lacks $page" >&2; exit 1; }
done

echo "resources written to $here"
