/*
 * Declares what is known about a document as read-only interfaces, with one concrete holder behind
 * them. IMetadata covers what describes a document in general, and IDocumentInfo adds what belongs
 * to a single volume. DocumentInfo implements both over public fields, which the parser fills
 * before it returns the object as an IDocumentInfo, so that its users see getters alone. Missing
 * values are reported as null pointers, empty strings, zeros or AnyLanguage rather than as errors.
 */
#pragma once

#include "core/document/Types.h"
#include "platform/os/Export.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVector>

#include <memory>
#include <vector>

namespace Vesk::Document {

// An identifier of a document in some scheme.
struct VESK_EXPORT Identifier
{
    QString scheme;
    QString value;
};

// A part of a volume that the library treats as a book of its own.
struct VESK_EXPORT BookletInfo
{
    QString id;
    int startPagePosition = 0;
    int endPagePosition = 0;
};

namespace Metadata {

// A relation of the series to another series.
struct VESK_EXPORT LinkInfo
{
    QString guidGroup;
    QString linkName;
    QString linkType;
    QString linkedLocalId;
};

// DocumentInfo chooses creators through this interface: isMain() decides the main creator, and
// getRole() is asked with AnyLanguage when filtering. An implementation must therefore answer for
// AnyLanguage to be found by role.
class VESK_EXPORT ICreator
{
public:
    virtual ~ICreator();
    virtual QString getId() const = 0;
    virtual QString getName(QLocale::Language language) const = 0;
    virtual QString getRole(QLocale::Language language) const = 0;
    virtual bool isMain() const = 0;
};

// The series a volume belongs to, with titles looked up by type and language as for the volume
// itself.
class VESK_EXPORT ISeriesInfo
{
public:
    virtual ~ISeriesInfo();
    virtual QString getId() const = 0;
    virtual QString getTitle(TitleType type, QLocale::Language language) const = 0;
    virtual int getSerialCount() const = 0;
};

// What describes a document.
class VESK_EXPORT IMetadata
{
public:
    virtual ~IMetadata();
    virtual QString getId() const = 0;
    // DocumentInfo returns null when no identifier has the scheme, so check the result before use.
    virtual std::shared_ptr<Identifier> getIdentifier(const QString& scheme) const = 0;
    virtual QVector<std::shared_ptr<Identifier>> getIdentifiers() const = 0;
    virtual QVector<std::shared_ptr<LinkInfo>> getLinkInfos() const = 0;
    virtual QString getTitle(TitleType type, QLocale::Language language) const = 0;
    // In DocumentInfo this is the title stored under AnyLanguage, which the parser uses for a
    // title without a lang attribute. It does not try other languages.
    virtual QString getTitle(TitleType type) const = 0;
    // Null in DocumentInfo when no creator is marked as main, even if there are creators.
    virtual std::shared_ptr<ICreator> getMainCreator() const = 0;
    // DocumentInfo takes an empty role to mean all creators.
    virtual QVector<std::shared_ptr<ICreator>> getCreators(const QString& role) const = 0;
    virtual std::shared_ptr<ICreator> getPublisher() const = 0;
    virtual std::shared_ptr<ICreator> getOwner() const = 0;
    virtual QLocale::Language getLanguage() const = 0;
    virtual QVector<QLocale::Language> getLanguages() const = 0;
    virtual QString getEdition() const = 0;
    virtual QString getDescription(QLocale::Language language) const = 0;
    virtual QString getDescription() const = 0;
    // No address of its own by default.
    virtual QUrl getUrl() const;
    virtual DocumentType getDocumentType() const = 0;
};

// What describes one volume.
class VESK_EXPORT IDocumentInfo : public IMetadata
{
public:
    // Null when the description has no series element, so test it before asking for titles or the
    // count.
    virtual std::shared_ptr<ISeriesInfo> getSeriesInfo() const = 0;
    virtual int getSerialNo() const = 0;
    virtual int getPageCount() const = 0;
    // Kept as written in the description, without parsing, unlike the modified date.
    virtual QString getPublishDate() const = 0;
    virtual QString getPublishPlace() const = 0;
    // The parser expects yyyy/MM/dd, so "2020/05/03" is 3 May 2020. Text in another form gives an
    // invalid QDate.
    virtual QDate getModifiedDate() const = 0;
    virtual DocumentFormat getFormat() const = 0;
    virtual QString getSchemaVersion() const = 0;
    virtual int getDataVersion() const = 0;
    virtual int getMetadataVersion() const = 0;
    virtual std::vector<BookletInfo> getBooklets() const = 0;
};

// A parsed description of a volume; every field is empty until set.
class VESK_EXPORT DocumentInfo : public IDocumentInfo
{
public:
    QString getId() const override { return id; }
    std::shared_ptr<Identifier> getIdentifier(const QString& scheme) const override;
    QVector<std::shared_ptr<Identifier>> getIdentifiers() const override { return identifiers; }
    QVector<std::shared_ptr<LinkInfo>> getLinkInfos() const override { return linkInfos; }
    QString getTitle(TitleType type, QLocale::Language language) const override;
    QString getTitle(TitleType type) const override;
    std::shared_ptr<ICreator> getMainCreator() const override;
    QVector<std::shared_ptr<ICreator>> getCreators(const QString& role) const override;
    std::shared_ptr<ICreator> getPublisher() const override { return publisher; }
    std::shared_ptr<ICreator> getOwner() const override { return owner; }
    // The first language listed, or AnyLanguage for an empty list.
    QLocale::Language getLanguage() const override { return languages.value(0, QLocale::AnyLanguage); }
    QVector<QLocale::Language> getLanguages() const override { return languages; }
    QString getEdition() const override { return edition; }
    QString getDescription(QLocale::Language language) const override { return descriptions.value(language); }
    // Follows the first language only: with Persian listed before Arabic, a description stored
    // just for Arabic is not found and the result is empty.
    QString getDescription() const override { return getDescription(getLanguage()); }
    DocumentType getDocumentType() const override { return documentType; }
    std::shared_ptr<ISeriesInfo> getSeriesInfo() const override { return seriesInfo; }
    int getSerialNo() const override { return serialNo; }
    int getPageCount() const override { return pageCount; }
    QString getPublishDate() const override { return publishDate; }
    QString getPublishPlace() const override { return publishPlace; }
    QDate getModifiedDate() const override { return modifiedDate; }
    DocumentFormat getFormat() const override { return format; }
    QString getSchemaVersion() const override { return schemaVersion; }
    int getDataVersion() const override { return dataVersion; }
    int getMetadataVersion() const override { return metadataVersion; }
    std::vector<BookletInfo> getBooklets() const override { return booklets; }

    QString id;
    // May hold null entries. getIdentifier() passes over them, but getIdentifiers() returns the
    // list as it stands.
    QVector<std::shared_ptr<Identifier>> identifiers;
    QVector<std::shared_ptr<LinkInfo>> linkInfos;
    // Titles by type and language; AnyLanguage holds the book's own language.
    QMap<QPair<int, int>, QString> titles;
    // The order matters, since getMainCreator() takes the first main one. Null entries are skipped
    // by the lookups.
    QVector<std::shared_ptr<ICreator>> creators;
    // Held apart from the creators: setting the publisher or owner does not make getCreators()
    // return them.
    std::shared_ptr<ICreator> publisher;
    std::shared_ptr<ICreator> owner;
    // The first entry serves as the document's language, so appending is harmless while inserting
    // in front changes getLanguage() and getDescription().
    QVector<QLocale::Language> languages;
    QString edition;
    // Keyed by the number of a QLocale::Language.
    QMap<int, QString> descriptions;
    DocumentType documentType = DocumentType::Book;
    std::shared_ptr<ISeriesInfo> seriesInfo;
    int serialNo = 0;
    int pageCount = 0;
    QString publishDate;
    QString publishPlace;
    QDate modifiedDate;
    // None also results from a format name the parser does not know.
    DocumentFormat format = DocumentFormat::None;
    QString schemaVersion;
    int dataVersion = 0;
    int metadataVersion = 0;
    std::vector<BookletInfo> booklets;
};

// Keeps no state between calls; each call builds a new description that the caller may share
// freely.
class VESK_EXPORT MetaDataParser
{
public:
    // Reads the description of a volume (the "document" element). Never
    // returns null: text that cannot be read gives an empty description.
    static std::shared_ptr<IDocumentInfo> parseDocument(const QString& xml, const QByteArray& signature,
                                                        const QMap<QString, unsigned int>& options);
};

} // namespace Metadata
} // namespace Vesk::Document
