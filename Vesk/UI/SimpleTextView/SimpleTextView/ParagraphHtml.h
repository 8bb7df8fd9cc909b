#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QMap>
#include <QString>

namespace Vesk::UI::SimpleTextView {

// Selector key ("p", ".vesk-footnote", "a_" for a pseudo-class of a) to the
// declarations of its rule, as read from the book style sheets.
using StyleMap = QMap<QString, QString>;

// Adds the rules of one style sheet file to `map` (a later rule of a key
// replaces an earlier one). A file that cannot be read adds nothing.
VESK_EXPORT void readStyleSheetFile(const QString& path, StyleMap& map);

// The paragraph HTML of a web page made fit for a text browser: id
// attributes become id1 (read back by the position mapping), right-to-left
// styles a dir attribute, the style map's rules inline styles, and every
// element that calls the page bridge's onClickItem with a literal event text
// a link to that event (see eventLink).
VESK_EXPORT QString adaptParagraphHtml(QString html, const StyleMap& styles);

// The href of a link that carries an item click event, and back. The text
// is percent-encoded, so that every event text (a URL with its colon
// included) survives the text browser's URL parsing.
VESK_EXPORT QString eventLink(const QString& eventText);
VESK_EXPORT QString eventOfLink(const QString& href);

} // namespace Vesk::UI::SimpleTextView
