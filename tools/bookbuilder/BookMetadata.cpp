/*
 * Turns a BookMetadata into its "document" XML element, which the database builder stores and the
 * PDF packer puts into both the package description and the PDF. The volume's own fields come
 * first; title, creators, publisher, languages and subjects sit inside one nested "series"
 * element. The writer works as a stack, so each start needs its end in reverse order, and an early
 * return or a moved end call would change the nesting.
 */
#include "tools/bookbuilder/BookMetadata.h"

#include <QXmlStreamWriter>

namespace Vesk::Tools {

QByteArray bookMetadataXml(const BookMetadata& m)
{
    // No document start is written, so the result has no XML declaration. The writer escapes
    // markup characters in values, so callers pass plain text.
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartElement(QStringLiteral("document"));
    w.writeAttribute(QStringLiteral("kavlo-id"), m.id);
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("book"));
    w.writeTextElement(QStringLiteral("data-version"), QStringLiteral("1"));
    w.writeTextElement(QStringLiteral("metadata-version"), QStringLiteral("1"));
    // Both counts come from the same field: the volume is described as having all its pages
    // available.
    w.writeTextElement(QStringLiteral("page-count"), QString::number(m.pageCount));
    w.writeTextElement(QStringLiteral("pages-available"), QString::number(m.pageCount));
    // The whole element is left out without a year, so its calendar type never stands alone.
    if (!m.publishYear.isEmpty()) {
        w.writeStartElement(QStringLiteral("publish-date"));
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("S.A.H."));
        w.writeCharacters(m.publishYear);
        w.writeEndElement();
    }
    if (!m.publishPlace.isEmpty())
        w.writeTextElement(QStringLiteral("publish-place"), m.publishPlace);
    w.writeTextElement(QStringLiteral("modified-date"), m.modified);
    w.writeTextElement(QStringLiteral("format"), m.format);
    w.writeTextElement(QStringLiteral("serial-no"), QString::number(m.serialNo));
    w.writeStartElement(QStringLiteral("series"));
    w.writeAttribute(QStringLiteral("kavlo-id"), m.series);
    w.writeStartElement(QStringLiteral("series-title"));
    w.writeAttribute(QStringLiteral("title-type"), QStringLiteral("main"));
    w.writeTextElement(QStringLiteral("title"), m.title);
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("serial-count"), QString::number(m.serialCount));
    for (const BookCreator& c : m.creators) {
        w.writeStartElement(QStringLiteral("creator"));
        w.writeAttribute(QStringLiteral("kavlo-id"), c.id);
        if (c.main)
            w.writeAttribute(QStringLiteral("is-main"), QStringLiteral("true"));
        w.writeTextElement(QStringLiteral("name"), c.name);
        // A creator can have two "role" elements; the English one is told apart by its lang
        // attribute.
        if (!c.role.isEmpty())
            w.writeTextElement(QStringLiteral("role"), c.role);
        if (!c.englishRole.isEmpty()) {
            w.writeStartElement(QStringLiteral("role"));
            w.writeAttribute(QStringLiteral("lang"), QStringLiteral("en"));
            w.writeCharacters(c.englishRole);
            w.writeEndElement();
        }
        // Written even when the century is empty, unlike the role and religion around it.
        w.writeTextElement(QStringLiteral("gamari-century"), c.century);
        if (!c.religion.isEmpty())
            w.writeTextElement(QStringLiteral("religion"), c.religion);
        w.writeEndElement();
    }
    if (!m.publisher.isEmpty()) {
        w.writeStartElement(QStringLiteral("publisher"));
        w.writeTextElement(QStringLiteral("name"), m.publisher);
        w.writeEndElement();
    }
    if (!m.edition.isEmpty())
        w.writeTextElement(QStringLiteral("edition"), m.edition);
    // List entries are not tested for being empty: an empty string still makes an element, and an
    // empty list makes none.
    for (const QString& language : m.languages)
        w.writeTextElement(QStringLiteral("language"), language);
    for (const QString& subject : m.subjects)
        w.writeTextElement(QStringLiteral("subject"), subject);
    if (!m.description.isEmpty())
        w.writeTextElement(QStringLiteral("description"), m.description);
    // Closes "series", then "document".
    w.writeEndElement();
    w.writeEndElement();
    // Removes line breaks that the formatting may leave outside the root element.
    return out.trimmed();
}

} // namespace Vesk::Tools
