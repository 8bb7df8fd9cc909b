#pragma once

#include "platform/os/Export.h"

#include <QLocale>
#include <QString>

class QFontMetrics;

namespace Vesk::Xml {

// Small services over markup that need not be well formed (HTML of rows and
// cells, book markup): tags are recognised by their angle brackets, quoted
// attribute values included, and never interpreted further.
class VESK_EXPORT XmlHelper
{
public:
    // The text of the markup: tags and comments dropped, a <br> read as a
    // line break, character references decoded.
    static QString toPlainText(const QString& markup);
    // Decodes &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric references;
    // any other "&" stays as it is.
    static QString decodeEntities(const QString& text);
    // Writes the digits of the text (not of tags or references) in the
    // locale's digits.
    static void localizeDigitsRef(QString& markup, const QLocale& locale);
    // The markup cut so that its text, followed by "…", fits the width; the
    // elements open at the cut are closed. Markup whose text fits comes back
    // unchanged.
    static QString elidedXml(const QString& markup, const QFontMetrics& metrics, int width);
};

} // namespace Vesk::Xml
