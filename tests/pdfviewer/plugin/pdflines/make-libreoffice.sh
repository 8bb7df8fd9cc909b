#!/usr/bin/env bash
# Makes libreoffice-<font>.pdf from lines.tsv for each font the reader's
# tests read (or those named): one page per line, each line a paragraph of
# the direction its row names, in the font at 14 pt, the row's word in red
# (the test finds the word's place by its colour); and beside each, its
# font's copyright as Debian ships it. LibreOffice is large and not among
# what the build installs, so the PDFs are kept beside this script; run it
# again (with libreoffice-writer-nogui installed) when lines.tsv changes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# font family, file name part, Debian package, font file
fonts=(
  "DejaVu Sans|DejaVuSans|fonts-dejavu-core|DejaVuSans.ttf"
  "Nazli|Nazli|fonts-farsiweb|nazli.ttf"
  "Homa|Homa|fonts-farsiweb|homa.ttf"
  "Titr|Titr|fonts-farsiweb|titr.ttf"
  "Amiri|Amiri|fonts-hosny-amiri|Amiri-Regular.ttf"
)

paragraphs=""
first=1
while IFS=$'\t' read -r name direction word text; do
  [ -n "$name" ] || continue
  style="$([ "$direction" = rtl ] && echo R || echo L)"
  [ "$first" = 1 ] || style="${style}B"
  first=0
  before="${text%%"$word"*}"
  after="${text#*"$word"}"
  paragraphs+="<text:p text:style-name=\"$style\">$before<text:span text:style-name=\"Red\">$word</text:span>$after</text:p>"$'\n'
done < "$here/lines.tsv"

paragraph_style() { # name, writing mode, alignment, page break, font
  printf '<style:style style:name="%s" style:family="paragraph">' "$1"
  printf '<style:paragraph-properties style:writing-mode="%s" fo:text-align="%s"%s/>' "$2" "$3" "$4"
  printf '<style:text-properties style:font-name="%s" fo:font-size="14pt" style:font-name-complex="%s" style:font-size-complex="14pt" fo:language="en" fo:country="US" style:language-complex="fa" style:country-complex="IR"/>' "$5" "$5"
  printf '</style:style>\n'
}

for entry in "${fonts[@]}"; do
  IFS='|' read -r family part package file <<< "$entry"
  [ $# -eq 0 ] || [[ " $* " == *" $part "* ]] || continue
  {
    cat <<EOF2
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="$family" svg:font-family="'$family'"/></office:font-face-decls>
<office:automatic-styles>
<style:page-layout style:name="A5"><style:page-layout-properties fo:page-width="14.8cm" fo:page-height="21cm" fo:margin-top="1.27cm" fo:margin-bottom="1.27cm" fo:margin-left="1.27cm" fo:margin-right="1.27cm"/></style:page-layout>
<style:style style:name="Red" style:family="text"><style:text-properties fo:color="#ff0000"/></style:style>
EOF2
    paragraph_style R rl-tb end "" "$family"
    paragraph_style L lr-tb start "" "$family"
    paragraph_style RB rl-tb end ' fo:break-before="page"' "$family"
    paragraph_style LB lr-tb start ' fo:break-before="page"' "$family"
    cat <<'EOF2'
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="A5"/></office:master-styles>
<office:body><office:text>
EOF2
    printf '%s' "$paragraphs"
    echo '</office:text></office:body></office:document>'
  } > "$work/libreoffice-$part.fodt"

  HOME="$work/home" soffice --headless --convert-to pdf --outdir "$work" "$work/libreoffice-$part.fodt" >/dev/null 2>&1
  cp "$work/libreoffice-$part.pdf" "$here/libreoffice-$part.pdf"
  version="$(dpkg-query -W -f='${Version}' "$package")"
  {
    echo "libreoffice-$part.pdf is made here by make-libreoffice.sh from lines.tsv. It embeds"
    echo "a subset of $family ($file) of the Debian package $package (version"
    echo "$version). The package's copyright file, as Debian ships it in"
    echo "/usr/share/doc/$package/copyright, follows."
    echo
    cat "/usr/share/doc/$package/copyright"
  } > "$here/libreoffice-$part.pdf.copyright"
done
