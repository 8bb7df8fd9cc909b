#pragma once

#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace Vesk::Testing {

// How a label lays out `run` (a path, a file name or a command in its text)
// as it draws it: empty when the run reads left to right as a whole (on
// each line it takes), and a sentence around it in `language`'s direction;
// else what is wrong. A label
// keeps a text document for rich or selectable text (as in a message box),
// whose lines are its blocks; plain text it paints as one paragraph in the
// direction of the text's first letter outside isolates.
inline QString howRunReads(const QLabel* label, const QString& run, Qt::LayoutDirection language)
{
    // Isolates, marks and joiners draw nothing: the run is looked for
    // without them.
    const auto drawn = [](QChar c) { return c.category() != QChar::Other_Format; };
    QString wanted;
    for (const QChar c : run)
        if (drawn(c))
            wanted += c;

    // The positions of the run's letters in `text`; empty when it is not there.
    const auto find = [&](const QString& text) {
        QString seen;
        QVector<int> at;
        for (int i = 0; i < text.size(); ++i)
            if (drawn(text.at(i))) {
                seen += text.at(i);
                at << i;
            }
        const int start = seen.indexOf(wanted);
        return start < 0 ? QVector<int>() : at.mid(start, wanted.size());
    };

    const QString whole = label->text();
    // The text of the paragraph the run is in, as laid out.
    QString text;
    QTextLayout* layout = nullptr;
    QVector<int> letters;
    Qt::LayoutDirection shown = Qt::LayoutDirectionAuto;
    std::unique_ptr<QTextLayout> own;
    if (const auto* document = label->findChild<QTextDocument*>()) {
        for (QTextBlock block = document->begin(); block.isValid() && !layout; block = block.next()) {
            text = block.text();
            letters = find(text);
            if (letters.isEmpty())
                continue;
            layout = block.layout();
            shown = block.textDirection();
        }
    } else {
        text = whole;
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        letters = find(text);
        own = std::make_unique<QTextLayout>(text, label->font());
        shown = whole.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        QTextOption option;
        option.setTextDirection(shown);
        option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
        own->setTextOption(option);
        own->beginLayout();
        for (QTextLine line = own->createLine(); line.isValid(); line = own->createLine())
            line.setLineWidth(label->contentsRect().width());
        own->endLayout();
        layout = own.get();
    }
    if (!layout || letters.isEmpty())
        return QStringLiteral("%1 is not in the text").arg(run);
    if (layout->lineCount() == 0)
        return QStringLiteral("the text is not laid out");

    // A line of the run alone reads the same either way.
    bool sentence = false;
    for (int i = 0; i < text.size() && !sentence; ++i) {
        const QChar::Direction letter = text.at(i).direction();
        sentence = !letters.contains(i) &&
                   (letter == QChar::DirL || letter == QChar::DirR || letter == QChar::DirAL);
    }
    QStringList wrong;
    if (sentence && shown != language)
        wrong << QStringLiteral("its line is laid out %1")
                     .arg(shown == Qt::RightToLeft ? "right to left" : "left to right");
    // A long run may go on on the next line: it reads left to right on each.
    int line = -1;
    qreal before = 0;
    for (const int at : qAsConst(letters)) {
        // A word in a right-to-left script reads so within the run: only
        // the letters around it are weighed.
        const QChar::Direction letter = text.at(at).direction();
        if (letter == QChar::DirR || letter == QChar::DirAL)
            continue;
        const QTextLine holder = layout->lineForTextPosition(at);
        // A letter's leading edge: its left for a letter laid out left to
        // right, its right for one laid out right to left.
        const qreal x = holder.cursorToX(at);
        if (holder.lineNumber() == line && x <= before) {
            wrong << QStringLiteral("\"%1\" is not drawn right of the letter before it").arg(text.at(at));
            break;
        }
        line = holder.lineNumber();
        before = x;
    }
    return wrong.join(QStringLiteral("; "));
}

} // namespace Vesk::Testing
