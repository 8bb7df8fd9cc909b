/*
 * Turns a fragment of HTML into a flat list of elements and a list of text runs that tests can
 * compare. read() goes through the XML once, keeping a stack of the open elements, and gives every
 * piece of text to all of them. The lookups in Document then filter those lists and keep their
 * order. A parse error ends the walk and leaves what was read before it, so check `error` before
 * using the lists.
 */
#pragma once

// Reads the paragraph HTML of the parser back as XML: it must be well
// formed, and its text runs are listed with the item they belong to.
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

namespace HtmlReader {

struct Element
{
    QString name;
    QXmlStreamAttributes attributes;
    QString text; // all text inside
    QString value(const char* attribute) const
    {
        return attributes.value(QLatin1String(attribute)).toString();
    }
    // Compares whole class names: "b" is found in "a b" but not in "ab".
    bool hasClass(const QString& c) const { return value("class").split(' ').contains(c); }
};

struct TextRun
{
    QString story;
    // Stays -1 when no enclosing element carries a story.
    int item = -1;
    int offset = -1;
    QString text;
    QStringList enclosing; // classes of the elements around it
};

struct Document
{
    QString error;
    QVector<Element> elements;
    QVector<TextRun> runs;

    QVector<Element> withClass(const QString& c) const
    {
        QVector<Element> found;
        for (const Element& e : elements)
            if (e.hasClass(c))
                found << e;
        return found;
    }
    QVector<TextRun> runsOf(int item) const
    {
        QVector<TextRun> found;
        for (const TextRun& r : runs)
            if (r.item == item)
                found << r;
        return found;
    }
    QString textOf(int item) const
    {
        QString t;
        for (const TextRun& r : runsOf(item))
            t += r.text;
        return t;
    }
};

inline Document read(const QString& html)
{
    Document doc;
    // XML allows a single top element, so the fragment gets one around it, which is left out of
    // the lists.
    QXmlStreamReader reader(QStringLiteral("<root>") + html + QStringLiteral("</root>"));
    // Holds indexes, not pointers, because the element list may move in memory as it grows.
    QVector<int> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("root"))
                continue;
            open << doc.elements.size();
            doc.elements.push_back({reader.name().toString(), reader.attributes(), QString()});
        } else if (reader.isEndElement()) {
            // The end of the added root comes with nothing open, as its start was never pushed.
            if (!open.isEmpty())
                open.removeLast();
        } else if (reader.isCharacters()) {
            const QString text = reader.text().toString();
            TextRun run;
            run.text = text;
            // Goes from the outermost element inwards, so the nearest one with a story or an
            // offset decides.
            for (int i : open) {
                Element& e = doc.elements[i];
                e.text += text;
                if (e.attributes.hasAttribute(QLatin1String("story"))) {
                    run.story = e.value("story");
                    run.item = e.value("id").toInt();
                }
                if (e.name == QLatin1String("vesktext"))
                    run.offset = e.value("offset").toInt();
                if (e.attributes.hasAttribute(QLatin1String("class")))
                    run.enclosing << e.value("class").split(' ');
            }
            // Text outside any vesktext keeps offset -1 and is recorded only in its elements.
            if (run.offset >= 0)
                doc.runs << run;
        }
    }
    if (reader.hasError())
        doc.error = reader.errorString();
    return doc;
}

} // namespace HtmlReader
