#include "pdfviewer/plugin/PdfText.h"

#include "core/text/TextPreProcess.h"

#include <poppler-qt5.h>

#include <QPair>
#include <QSet>

#include <algorithm>

namespace Model::PdfText {

namespace {

bool isRightToLeft(QChar c)
{
    const auto d = c.direction();
    return d == QChar::DirR || d == QChar::DirAL;
}

bool mostlyRightToLeft(const QString& text)
{
    int rtl = 0, ltr = 0;
    for (QChar c : text) {
        if (isRightToLeft(c))
            ++rtl;
        else if (c.direction() == QChar::DirL)
            ++ltr;
    }
    return rtl > ltr;
}

// A character's own normal form; a ligature of the presentation forms (lam
// with alef) becomes two letters, each keeping the glyph's rectangle.
QString normalizeChar(QChar c)
{
    return Vesk::Utility::TextPreProcess::normalizeLetter(
        QString(c).normalized(QString::NormalizationForm_KC));
}

void appendWord(QVector<Glyph>& out, Poppler::TextBox* box, int line)
{
    const QString text = box->text();
    QVector<int> order(text.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // Glyphs of a right-to-left word that run from left to right on the page
    // are in visual order: read them from the right.
    if (text.size() > 1 && mostlyRightToLeft(text) &&
        box->charBoundingBox(0).center().x() < box->charBoundingBox(text.size() - 1).center().x()) {
        std::sort(order.begin(), order.end(), [box](int a, int b) {
            return box->charBoundingBox(a).center().x() > box->charBoundingBox(b).center().x();
        });
    }
    for (int i : order) {
        QRectF rect = i < text.size() ? box->charBoundingBox(i) : box->boundingBox();
        if (rect.isNull())
            rect = box->boundingBox();
        for (QChar c : normalizeChar(text.at(i)))
            out.append({c, rect, line});
    }
}

} // namespace

QString normalize(const QString& text)
{
    return Vesk::Utility::TextPreProcess::normalizeLetter(text.normalized(QString::NormalizationForm_KC));
}

QVector<Glyph> logicalGlyphs(const QList<Poppler::TextBox*>& boxes)
{
    // Lines are the runs of words that poppler chains with nextWord.
    QList<QList<Poppler::TextBox*>> lines;
    for (int i = 0; i < boxes.size(); ++i) {
        if (i == 0 || boxes.at(i - 1)->nextWord() != boxes.at(i))
            lines.append(QList<Poppler::TextBox*>());
        lines.last().append(boxes.at(i));
    }

    QVector<Glyph> out;
    for (int n = 0; n < lines.size(); ++n) {
        QList<Poppler::TextBox*>& line = lines[n];
        // Poppler may give every glyph of shaped text as a word of its own and
        // tells which of its neighbours a space follows.
        QSet<QPair<Poppler::TextBox*, Poppler::TextBox*>> spaced;
        QString lineText;
        for (int i = 0; i < line.size(); ++i) {
            lineText += line.at(i)->text();
            if (i + 1 < line.size() && line.at(i)->hasSpaceAfter()) {
                spaced.insert({line.at(i), line.at(i + 1)});
                spaced.insert({line.at(i + 1), line.at(i)});
            }
        }
        if (mostlyRightToLeft(lineText)) {
            std::stable_sort(line.begin(), line.end(), [](Poppler::TextBox* a, Poppler::TextBox* b) {
                return a->boundingBox().right() > b->boundingBox().right();
            });
        }
        if (!out.isEmpty())
            out.append({QLatin1Char('\n'), QRectF(), n});
        for (int i = 0; i < line.size(); ++i) {
            if (i > 0 && spaced.contains(qMakePair(line.at(i - 1), line.at(i))))
                out.append({QLatin1Char(' '), QRectF(), n});
            appendWord(out, line.at(i), n);
        }
    }
    return out;
}

QString textIn(const QVector<Glyph>& glyphs, const QRectF& rect)
{
    const bool all = rect.isEmpty();
    QString out;
    QChar pendingBreak;
    for (const Glyph& g : glyphs) {
        if (g.rect.isNull()) {
            if (!out.isEmpty() && pendingBreak != QLatin1Char('\n'))
                pendingBreak = g.c;
            continue;
        }
        if (!all && !rect.contains(g.rect.center()))
            continue;
        if (!pendingBreak.isNull() && !out.isEmpty())
            out += pendingBreak;
        pendingBreak = QChar();
        out += g.c;
    }
    return out;
}

QList<QRectF> find(const QVector<Glyph>& glyphs, const QString& text, bool matchCase)
{
    QString needle = normalize(text).simplified();
    if (needle.isEmpty())
        return {};
    QString hay(glyphs.size(), QChar());
    for (int i = 0; i < glyphs.size(); ++i)
        hay[i] = glyphs.at(i).c == QLatin1Char('\n') ? QChar(QLatin1Char(' ')) : glyphs.at(i).c;
    if (!matchCase) {
        needle = needle.toCaseFolded();
        hay = hay.toCaseFolded();
    }

    QList<QRectF> hits;
    for (int at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + needle.size())) {
        // One rectangle per line the hit spans.
        QRectF current;
        int currentLine = -1;
        for (int i = at; i < at + needle.size(); ++i) {
            const QRectF& r = glyphs.at(i).rect;
            if (r.isNull())
                continue;
            const bool sameLine = glyphs.at(i).line == currentLine;
            currentLine = glyphs.at(i).line;
            if (current.isNull() || sameLine) {
                current = current.isNull() ? r : current.united(r);
            } else {
                hits.append(current);
                current = r;
            }
        }
        if (!current.isNull())
            hits.append(current);
    }
    return hits;
}

} // namespace Model::PdfText
