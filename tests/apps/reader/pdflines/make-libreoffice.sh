#!/usr/bin/env bash
# Makes libreoffice.pdf from lines.tsv: one page per line, each line a
# paragraph of the direction its row names, in DejaVu Sans 14 pt, the row's
# word in red (the test finds the word's place by its colour). LibreOffice
# is large and not among what the build installs, so the PDF is kept beside
# this script; run it again (with libreoffice-writer-nogui installed) when
# lines.tsv changes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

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

paragraph_style() { # name, writing mode, alignment, page break
  printf '<style:style style:name="%s" style:family="paragraph">' "$1"
  printf '<style:paragraph-properties style:writing-mode="%s" fo:text-align="%s"%s/>' "$2" "$3" "$4"
  printf '<style:text-properties style:font-name="DejaVu Sans" fo:font-size="14pt" style:font-name-complex="DejaVu Sans" style:font-size-complex="14pt" fo:language="en" fo:country="US" style:language-complex="fa" style:country-complex="IR"/>'
  printf '</style:style>\n'
}

{
  cat <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls><style:font-face style:name="DejaVu Sans" svg:font-family="'DejaVu Sans'"/></office:font-face-decls>
<office:automatic-styles>
<style:page-layout style:name="A5"><style:page-layout-properties fo:page-width="14.8cm" fo:page-height="21cm" fo:margin-top="1.27cm" fo:margin-bottom="1.27cm" fo:margin-left="1.27cm" fo:margin-right="1.27cm"/></style:page-layout>
<style:style style:name="Red" style:family="text"><style:text-properties fo:color="#ff0000"/></style:style>
EOF
  paragraph_style R rl-tb end ""
  paragraph_style L lr-tb start ""
  paragraph_style RB rl-tb end ' fo:break-before="page"'
  paragraph_style LB lr-tb start ' fo:break-before="page"'
  cat <<'EOF'
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="A5"/></office:master-styles>
<office:body><office:text>
EOF
  printf '%s' "$paragraphs"
  echo '</office:text></office:body></office:document>'
} > "$work/libreoffice.fodt"

HOME="$work/home" soffice --headless --convert-to pdf --outdir "$work" "$work/libreoffice.fodt" >/dev/null 2>&1
cp "$work/libreoffice.pdf" "$here/libreoffice.pdf"
