/*
 * Puts the HTML unescaped into a fixed shell; with a single arg() pass, a "%1" inside it survives.
 */
#include "core/text/WordHtml.h"

namespace Vesk {

QString getWordHtml(const QString& html)
{
    return QStringLiteral(
               "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
               "</head><body><!--StartFragment-->%1<!--EndFragment--></body></html>")
        .arg(html);
}

} // namespace Vesk
