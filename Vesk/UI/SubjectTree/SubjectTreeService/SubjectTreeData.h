#pragma once

#include "platform/db/Object.h"
#include "platform/os/Export.h"

#include <QString>

namespace Vesk::UI::SubjectTree {

// The name under which the library registers the file's tables with the
// schema catalogue.
VESK_EXPORT QString schemaName();

// One place in a book (table "SubjectAddress"). The column names keep the
// spelling of the file format ("Lenght", "Chekide").
struct VESK_EXPORT SubjectAddress
{
    int id = 0;
    QString BookId; // the series id
    int VolId = 0;
    int Section = 0;
    int StartPage = 0;
    int StartPos = 0;
    int EndPage = 0;
    int EndPos = 0;
    int Lenght = 0;
    QString Chekide; // the passage
    QString BookName;
    bool IsAllowed = false; // whether the place may be opened from here
};

// A node of the subject tree and a place in a book.
struct VESK_EXPORT SubjectTreeAddressRelation
{
    int NodeId = 0;
    int AddressId = 0;
};

// A node of the tree of well-known people and a place in a book.
struct VESK_EXPORT MashahirTreeAddressRelation
{
    int NodeId = 0;
    int AddressId = 0;
};

// A node of the subject tree and an article.
struct VESK_EXPORT SubjectTreeArticleRelation
{
    int NodeId = 0;
    int ArticleId = 0;
};

// A node of the subject tree and a media of the gallery database.
struct VESK_EXPORT SubjectTreeMediaRelation
{
    int NodeId = 0;
    int MediaId = 0;
};

// An article (table "ArticleMedia"): its key, its details as XML and the
// fields init() reads from them. The field names follow the XML.
class VESK_EXPORT ArticleMedia
{
public:
    // Fills the detail fields from Details: exactly one "Article" element
    // (at any depth) with the attributes FromPage and ToPage and the child
    // elements of the fields' names. Anything else leaves the fields as they
    // were; a missing child empties its field.
    void init();

    int ArticleId = 0;
    QString Details;
    QString MagazineName;
    QString ArticleName;
    QString link;
    QString Chekideh; // file name of the article's picture
    QString Publication;
    QString writer;
    QString Translator;
    QString FromPage;
    QString ToPage;
};

// The number of rows of a tree table that match a condition.
struct VESK_EXPORT SubjectTreeNodeCount
{
    int count = 0;
};
struct VESK_EXPORT MashahirTreeNodeCount
{
    int count = 0;
};

} // namespace Vesk::UI::SubjectTree

namespace Vesk::Db {

// The value classes are read by query; SubjectAddress also by id.
#define VESK_SUBJECTTREE_VALUE_TRAITS(Class)                                                                 \
    template <> struct VESK_EXPORT Traits<UI::SubjectTree::Class>                                            \
    {                                                                                                        \
        static QString querySql();                                                                           \
        static QString separator() { return QStringLiteral(" "); }                                           \
        static std::shared_ptr<UI::SubjectTree::Class> fromRow(Database& db, const Row& row);                \
    };
VESK_SUBJECTTREE_VALUE_TRAITS(SubjectAddress)
VESK_SUBJECTTREE_VALUE_TRAITS(SubjectTreeAddressRelation)
VESK_SUBJECTTREE_VALUE_TRAITS(MashahirTreeAddressRelation)
VESK_SUBJECTTREE_VALUE_TRAITS(SubjectTreeArticleRelation)
VESK_SUBJECTTREE_VALUE_TRAITS(SubjectTreeMediaRelation)
VESK_SUBJECTTREE_VALUE_TRAITS(ArticleMedia)
#undef VESK_SUBJECTTREE_VALUE_TRAITS

template <> struct VESK_EXPORT ViewTraits<UI::SubjectTree::SubjectTreeNodeCount>
{
    static QString sql();
    static QString tail() { return {}; }
    static UI::SubjectTree::SubjectTreeNodeCount fromRow(Database& db, const Row& row);
};
template <> struct VESK_EXPORT ViewTraits<UI::SubjectTree::MashahirTreeNodeCount>
{
    static QString sql();
    static QString tail() { return {}; }
    static UI::SubjectTree::MashahirTreeNodeCount fromRow(Database& db, const Row& row);
};

} // namespace Vesk::Db
