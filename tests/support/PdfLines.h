#pragma once

// The lines of Persian and Arabic that PDF tests draw with each writer and
// font (pdfviewer/plugin/pdflines), and the forms their words are compared
// in.

#include "core/text/TextPreProcess.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Vesk::Testing {

// A row of lines.tsv: a line as typed, and a word of it.
struct PdfLine
{
    QString name;
    QString direction; // of the paragraph LibreOffice is given
    QString word;
    QString text;
};

// The folder of lines.tsv and the PDFs LibreOffice made of it: beside the
// plug-in's tests, or where VESK_PDF_LINES names.
inline QString pdfLinesDir()
{
    const QString named = qEnvironmentVariable("VESK_PDF_LINES");
    return named.isEmpty() ? sourceDir() + QStringLiteral("/pdflines") : named;
}

inline QVector<PdfLine> pdfLines()
{
    QVector<PdfLine> lines;
    QFile file(pdfLinesDir() + QStringLiteral("/lines.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QString& row :
         QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = row.split(QLatin1Char('\t'));
        if (fields.size() == 4)
            lines.append({fields.at(0), fields.at(1), fields.at(2), fields.at(3)});
    }
    return lines;
}

// A text's words in their letters, the marks left aside (writers order a
// letter's marks each their own way). Qt's and cairo's writers leave the
// zero-width non-joiner out of the text they store.
inline QStringList bookWords(const QString& text)
{
    QStringList words;
    for (const QString& word : text.normalized(QString::NormalizationForm_KC)
                                   .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        QString letters;
        for (QChar c : word)
            if (!c.isMark() && c != QChar(0x200C))
                letters += c;
        words << letters;
    }
    return words;
}

// A word as the PDF viewer gives a page's text: in the book's own letters.
inline QString shownForm(const QString& word)
{
    return word.normalized(QString::NormalizationForm_KC);
}

// A word as typed by a reader whose keyboard has one yeh, one kaf and a
// plain alef.
inline QString unifiedForm(const QString& word)
{
    return Vesk::Utility::TextPreProcess::normalizeLetter(shownForm(word));
}

// A word typed as well without its vowels and other marks.
inline QString bareForm(const QString& word)
{
    QString bare;
    for (QChar c : unifiedForm(word))
        if (!c.isMark())
            bare += c;
    return bare;
}

} // namespace Vesk::Testing
