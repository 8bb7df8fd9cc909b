/*
 * Steers how mixed right-to-left and left-to-right text is laid out, by adding invisible Unicode
 * direction characters or by finding the first strong letter. The results are for display: the
 * added characters are part of the string, so it no longer equals the text it was made from.
 */
#include "core/text/TextDirection.h"

#include <QLocale>

#include <algorithm>

namespace Vesk::Utility {

QString prependRLE_LRE(const QString& text)
{
    // No U+202C closes the embedding, so it lasts to the end of the paragraph, and text appended
    // to the result falls inside it too.
    return QChar(text.isRightToLeft() ? 0x202B : 0x202A) + text;
}

QString isolateLeftToRight(const QString& text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

QString isolateByContent(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

Qt::LayoutDirection firstLetterDirection(const QString& text, Qt::LayoutDirection fallback)
{
    // Letters inside isolates count here as well. Digits, blanks and punctuation are not strong
    // and are passed over.
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return fallback;
}

namespace {
// The direction of the first strong letter in text[from, to), outside
// isolates only or anywhere: DirL, DirR, or DirON when there is none.
QChar::Direction strongDirection(QStringView text, bool outsideIsolates)
{
    int depth = 0;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++depth;
            break;
        case QChar::DirPDI:
            // A stray U+2069 must not take the depth below zero, or the next isolate would bring
            // it back to 0 and its letters would count as outside.
            depth = std::max(0, depth - 1);
            break;
        case QChar::DirL:
            if (!outsideIsolates || depth == 0)
                return QChar::DirL;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (!outsideIsolates || depth == 0)
                return QChar::DirR;
            break;
        default:
            break;
        }
    }
    return QChar::DirON;
}
} // namespace

QString markLineDirections(const QString& text)
{
    const QChar::Direction whole = strongDirection(text, true);
    QString out;
    out.reserve(text.size() + 4);
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringView line = lines.at(i);
        // `own` is how the line should read, going by letters outside isolates; a line with none,
        // such as a lone isolated path, takes the direction of the whole text.
        QChar::Direction own = strongDirection(line, true);
        if (own == QChar::DirON)
            own = whole;
        // `seen` is what a reader that looks into isolates would take. In a line that opens with
        // an isolated Latin path and goes on in Persian, `own` is DirR and `seen` DirL, so U+200F
        // goes in front. Where both agree, or either finds no strong letter, the line stays as it
        // is.
        const QChar::Direction seen = strongDirection(line, false);
        if (own != QChar::DirON && seen != QChar::DirON && own != seen)
            out += QChar(own == QChar::DirR ? 0x200F : 0x200E);
        out += line;
        if (i + 1 < lines.size())
            out += QLatin1Char('\n');
    }
    return out;
}

QString localizeComma(const QString& text)
{
    const QLocale::Language language = QLocale().language();
    if (language != QLocale::Persian && language != QLocale::Arabic)
        return text;
    QString out = text;
    out.replace(QLatin1Char(','), QChar(0x060C));
    return out;
}

} // namespace Vesk::Utility
