/*
 * Turns a volume's metadata XML into the creators of its series and a map from field number to
 * values. Both public readers run parse(), a single streaming pass that sorts element text by its
 * parent and collects it in a Parsed. seriesFieldsFromMetadata then chooses the main creator and
 * fills the map through append(), which drops empty strings. Nothing is cached, so a caller that
 * needs both creators and fields parses the text twice.
 */
#include "core/library/SeriesFields.h"

#include "core/i18n/Translation.h"
#include "core/library/FieldName.h"

#include <QVector>
#include <QXmlStreamReader>

namespace Vesk::Library {

namespace {

using Creator = SeriesCreator;

void append(QMap<int, QStringList>& fields, FieldName field, const QString& value)
{
    if (!value.isEmpty())
        fields[int(field)] << value;
}

struct Parsed
{
    QVector<Creator> creators;
    QString publishYear, documentPlace, seriesPlace, publisher;
    QStringList languages, subjects;
    QString description;
};

Parsed parse(const QString& documentXml)
{
    Parsed p;
    QVector<Creator>& creators = p.creators;
    QString &publishYear = p.publishYear, &documentPlace = p.documentPlace, &seriesPlace = p.seriesPlace,
            &publisher = p.publisher;
    QStringList &languages = p.languages, &subjects = p.subjects;

    QXmlStreamReader r(documentXml);
    // Names of the elements now open, outermost first. It has to stay in step with the reader,
    // because the branches below go by parent and grandparent.
    QStringList path;
    while (!r.atEnd() && !r.hasError()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!path.isEmpty())
                path.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = r.name().toString();
        // value() returns an empty string for an index outside the list, so the root element,
        // where path.size() - 1 is -1, simply has no parent.
        const QString parent = path.value(path.size() - 1);
        const QString grandParent = path.value(path.size() - 2);
        const bool noLanguage = !r.attributes().hasAttribute(QLatin1String("lang"));
        path << name;

        if (name == QLatin1String("creator") && parent == QLatin1String("series")) {
            Creator c;
            c.id = r.attributes().value(QLatin1String("kavlo-id")).toString();
            c.main = r.attributes().value(QLatin1String("is-main")) == QLatin1String("true");
            creators << c;
            continue;
        }
        // Like a creator of the series, these are entered rather than read as text. Another
        // element is consumed whole below, children included, so a new container has to be listed
        // here for its children to be seen.
        if (name == QLatin1String("series") || name == QLatin1String("document") ||
            name == QLatin1String("publisher"))
            continue;

        // The language is taken before readElementText moves the reader past the end tag. No
        // EndElement token will come for this element afterwards, so its name is taken off the
        // path by hand.
        const QString lang = r.attributes().value(QLatin1String("lang")).toString();
        const QString text = r.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        path.removeLast();
        if (r.hasError())
            break;

        if (parent == QLatin1String("creator") && grandParent == QLatin1String("series") &&
            !creators.isEmpty()) {
            Creator& c = creators.last();
            if (name == QLatin1String("name") && noLanguage)
                c.name = text;
            else if (name == QLatin1String("role") && noLanguage)
                c.role = text;
            else if (name == QLatin1String("role") && lang == QLatin1String("en"))
                c.englishRole = text;
            else if (name == QLatin1String("gamari-century"))
                c.century = text;
            else if (name == QLatin1String("religion") && noLanguage)
                c.religion = text;
        } else if (parent == QLatin1String("publisher") && name == QLatin1String("name") && noLanguage) {
            publisher = text;
        } else if (parent == QLatin1String("document")) {
            // The first date that is not empty stands, whereas a later place replaces an earlier
            // one.
            if (name == QLatin1String("publish-date") && publishYear.isEmpty())
                publishYear = text;
            else if (name == QLatin1String("publish-place") && noLanguage)
                documentPlace = text;
        } else if (parent == QLatin1String("series")) {
            if (name == QLatin1String("publish-place") && noLanguage)
                seriesPlace = text;
            else if (name == QLatin1String("language") && !text.isEmpty() && !languages.contains(text))
                languages << text;
            else if (name == QLatin1String("subject") && !text.isEmpty())
                subjects << text;
            else if (name == QLatin1String("description") && noLanguage && p.description.isEmpty())
                p.description = text;
        }
    }

    return p;
}
} // namespace

QVector<SeriesCreator> seriesCreatorsFromMetadata(const QString& documentXml)
{
    return parse(documentXml).creators;
}

QMap<int, QStringList> seriesFieldsFromMetadata(const QString& documentXml)
{
    QMap<int, QStringList> fields;
    const Parsed p = parse(documentXml);
    const QVector<Creator>& creators = p.creators;
    // The main creator is the first one marked main, or failing that the first whose English role
    // is Author. With an unmarked translator followed by an unmarked author, the author supplies
    // Author, Century and AuthorReligion.
    const Creator* main = nullptr;
    for (const Creator& c : creators)
        if (c.main) {
            main = &c;
            break;
        }
    for (const Creator& c : creators) {
        if (c.isAuthor()) {
            append(fields, FieldName::Authors, c.name);
            if (!main)
                main = &c;
        } else {
            append(fields, FieldName::Creators, c.name);
        }
    }
    if (main) {
        append(fields, FieldName::Author, main->name);
        append(fields, FieldName::Century, main->century);
        append(fields, FieldName::AuthorReligion, main->religion);
    }
    for (const QString& l : p.languages)
        append(fields, FieldName::Language, l);
    for (const QString& s : p.subjects)
        append(fields, FieldName::Subject, s);
    append(fields, FieldName::PublishYear, p.publishYear);
    append(fields, FieldName::PublishPlace, p.documentPlace.isEmpty() ? p.seriesPlace : p.documentPlace);
    append(fields, FieldName::Publisher, p.publisher);
    append(fields, FieldName::Description, p.description);
    return fields;
}

QString SeriesCreator::roleIn(const QLocale& locale) const
{
    if (englishRole.isEmpty() || locale.language() == QLocale::Persian)
        return role;
    // An unchanged string counts as having no translation. If "Editor" comes back as "Editor", an
    // English or C locale shows it, while a French one falls back to the role in the book's
    // language.
    const QString translated = vesk::tr(englishRole.toUtf8().constData());
    const bool english = locale.language() == QLocale::English || locale.language() == QLocale::C;
    return english || translated != englishRole ? translated : role;
}

} // namespace Vesk::Library
