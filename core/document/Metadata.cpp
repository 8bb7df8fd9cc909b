/*
 * Reads the XML description of a volume into a DocumentInfo and answers lookups on it. The parser
 * walks the stream once, keeping the names of the open elements in a stack so that the same
 * element name can be told apart by its parent. Series data goes to a separate object that the
 * description shares, while some of it, such as titles and languages, is stored on the volume
 * itself. Branches that read an element's whole text must pop the stack themselves.
 */
#include "core/document/Metadata.h"

#include <QXmlStreamReader>

namespace Vesk::Document::Metadata {

ICreator::~ICreator() = default;
ISeriesInfo::~ISeriesInfo() = default;
IMetadata::~IMetadata() = default;

QUrl IMetadata::getUrl() const
{
    return QUrl();
}

// Returns the first identifier whose scheme matches exactly, passing over null entries, or null
// when there is none.
std::shared_ptr<Identifier> DocumentInfo::getIdentifier(const QString& scheme) const
{
    for (const auto& i : identifiers)
        if (i && i->scheme == scheme)
            return i;
    return {};
}

// The lookup is exact, without falling back to another language: a title stored without a language
// is not found by asking for Arabic, and the result is an empty string.
QString DocumentInfo::getTitle(TitleType type, QLocale::Language language) const
{
    return titles.value(qMakePair(int(type), int(language)));
}

QString DocumentInfo::getTitle(TitleType type) const
{
    return titles.value(qMakePair(int(type), int(QLocale::AnyLanguage)));
}

// Where several creators are marked as main, the first in the list wins.
std::shared_ptr<ICreator> DocumentInfo::getMainCreator() const
{
    for (const auto& c : creators)
        if (c && c->isMain())
            return c;
    return {};
}

// An empty role selects every creator that is not null. Otherwise the role must equal the
// creator's role in AnyLanguage.
QVector<std::shared_ptr<ICreator>> DocumentInfo::getCreators(const QString& role) const
{
    QVector<std::shared_ptr<ICreator>> result;
    for (const auto& c : creators)
        if (c && (role.isEmpty() || c->getRole(QLocale::AnyLanguage) == role))
            result << c;
    return result;
}

namespace {

// The fields are public for the parser to fill, while users of the description see only the
// read-only ISeriesInfo.
class SeriesInfo : public ISeriesInfo
{
public:
    QString getId() const override { return id; }
    QString getTitle(TitleType type, QLocale::Language language) const override
    {
        return titles.value(qMakePair(int(type), int(language)));
    }
    int getSerialCount() const override { return serialCount; }

    QString id;
    QMap<QPair<int, int>, QString> titles;
    int serialCount = 0;
};

// No code means AnyLanguage, the key of titles in the book's own language. A code Qt does not know
// gives QLocale::C instead.
QLocale::Language languageOf(const QString& code)
{
    if (code.isEmpty())
        return QLocale::AnyLanguage;
    return QLocale(code).language();
}

// The comparison is case-sensitive, and other text gives None.
DocumentFormat formatOf(const QString& text)
{
    if (text == QLatin1String("mbk"))
        return DocumentFormat::Mbk;
    if (text == QLatin1String("pbk"))
        return DocumentFormat::Pbk;
    if (text == QLatin1String("vbk"))
        return DocumentFormat::Vbk;
    return DocumentFormat::None;
}

} // namespace

std::shared_ptr<IDocumentInfo> MetaDataParser::parseDocument(const QString& xml, const QByteArray&,
                                                             const QMap<QString, unsigned int>&)
{
    auto info = std::make_shared<DocumentInfo>();
    std::shared_ptr<SeriesInfo> series;
    QXmlStreamReader r(xml);
    QStringList path;
    int seriesTitleType = 0;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = r.name().toString();
            // Must be taken before the element's own name is pushed. At the root the index is -1,
            // for which value() gives an empty string.
            const QString parent = path.value(path.size() - 1);
            path << name;
            const auto attributes = r.attributes();
            if (name == QLatin1String("document") && path.size() == 1) {
                info->id = attributes.value(QLatin1String("kavlo-id")).toString();
                info->documentType = DocumentType::Book;
            } else if (name == QLatin1String("series") && parent == QLatin1String("document")) {
                // Both pointers share one object, so titles and the serial count read later also
                // reach the description.
                series = std::make_shared<SeriesInfo>();
                series->id = attributes.value(QLatin1String("kavlo-id")).toString();
                info->seriesInfo = series;
            } else if (name == QLatin1String("series-title")) {
                // Remembered for the title elements inside, which come as later tokens. The
                // numbers become the type half of the title key, so they must agree with the
                // values of TitleType.
                seriesTitleType =
                    attributes.value(QLatin1String("title-type")) == QLatin1String("short") ? 1 : 0;
            } else if (name == QLatin1String("title") && parent == QLatin1String("series-title") && series) {
                const QLocale::Language lang = languageOf(attributes.value(QLatin1String("lang")).toString());
                const QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText() has already consumed the end tag, so the loop gets no
                // EndElement for this name. Without this pop the next title would see "title" as
                // its parent instead of "series-title".
                path.removeLast();
                series->titles.insert(qMakePair(seriesTitleType, int(lang)), text);
                // The volume takes the series title as its own, so getTitle() answers without
                // going through the series.
                info->titles.insert(qMakePair(seriesTitleType, int(lang)), text);
            } else if (name == QLatin1String("group-links") && parent == QLatin1String("series")) {
                // Its group-link elements follow.
            } else if (name == QLatin1String("group-link") && parent == QLatin1String("group-links")) {
                auto link = std::make_shared<LinkInfo>();
                link->guidGroup = attributes.value(QLatin1String("guid-group")).toString();
                link->linkName = attributes.value(QLatin1String("link-name")).toString();
                link->linkType = attributes.value(QLatin1String("link-type")).toString();
                link->linkedLocalId = attributes.value(QLatin1String("linked-localId")).toString();
                info->linkInfos << link;
            } else if (parent == QLatin1String("document") || parent == QLatin1String("series")) {
                // Reading the text here skips child elements up to the end tag. That is why
                // group-links has an earlier branch of its own, though empty: here its links would
                // be swallowed.
                const bool inSeries = parent == QLatin1String("series");
                const QString text = r.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                path.removeLast();
                // Text that is no number becomes 0. Publish date and place keep their first
                // non-empty value, and the place is taken from the document or the series,
                // whichever comes first.
                if (!inSeries && name == QLatin1String("data-version"))
                    info->dataVersion = text.toInt();
                else if (!inSeries && name == QLatin1String("metadata-version"))
                    info->metadataVersion = text.toInt();
                else if (!inSeries && name == QLatin1String("page-count"))
                    info->pageCount = text.toInt();
                else if (!inSeries && name == QLatin1String("serial-no"))
                    info->serialNo = text.toInt();
                else if (!inSeries && name == QLatin1String("format"))
                    info->format = formatOf(text);
                else if (!inSeries && name == QLatin1String("modified-date"))
                    info->modifiedDate = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
                else if (!inSeries && name == QLatin1String("publish-date") && info->publishDate.isEmpty())
                    info->publishDate = text;
                else if (name == QLatin1String("publish-place") && info->publishPlace.isEmpty())
                    info->publishPlace = text;
                else if (inSeries && name == QLatin1String("edition"))
                    info->edition = text;
                else if (inSeries && name == QLatin1String("serial-count") && series)
                    series->serialCount = text.toInt();
                else if (inSeries && name == QLatin1String("language")) {
                    const QLocale::Language lang = languageOf(text);
                    // Order counts, since the first language stored is the one getLanguage()
                    // reports. Repeats are dropped.
                    if (lang != QLocale::AnyLanguage && !info->languages.contains(lang))
                        info->languages << lang;
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (!path.isEmpty())
                path.removeLast();
        }
    }
    // A parse error also makes atEnd() true, so broken text ends the loop and yields the fields
    // read up to that point.
    return info;
}

} // namespace Vesk::Document::Metadata
