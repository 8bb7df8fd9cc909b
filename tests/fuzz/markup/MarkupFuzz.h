#pragma once

// One round of fuzzing the readers and renderers of book markup, shared by
// the libFuzzer target and the plain mutation loop.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace MarkupFuzz {

// The markup an input stands for: UTF-8, as books store it, or UTF-16 when
// the first byte is 0xFF, so that stray surrogates reach the readers too.
QString markupOf(const QByteArray& input);

// Reads and renders the markup of an input every way the program does and
// checks what must hold for any markup: nothing reads or maps outside the
// text, offsets agree everywhere and never split a character, a stretch
// keeps its text when made well formed, the HTML is well formed with no
// script but the click protocol, and no unbroken run of text reaches the
// page. Returns what did not hold; empty when everything did.
QString check(const QByteArray& input);

// Small pieces of markup to start from and to splice in.
QStringList seeds();
QStringList tokens();

} // namespace MarkupFuzz
