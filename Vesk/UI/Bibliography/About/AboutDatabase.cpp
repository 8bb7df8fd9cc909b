/*
 * Turns an installed about file into an AboutText: a folder and an id give the path, the locale
 * gives the tables, and readAboutText reads the Content rows and then the root entry. An entry
 * finds its text later, by climbing to a document set on itself or an ancestor, so setDocument has
 * to come before getDocItem or getReferenceRange can give a result.
 */
#include "Vesk/UI/Bibliography/About/AboutDatabase.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IRange.h"
#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Object.h"
#include "platform/db/Transaction.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>

namespace Vesk::UI::Bibliography {

Toc::~Toc() = default;

void Toc::setDocument(const std::shared_ptr<const Vesk::Document::IDocument>& value)
{
    document = value;
}

std::shared_ptr<const Vesk::Document::IDocument> Toc::getDocument() const
{
    // Parents form no loop (the loader refuses one), so the climb ends.
    if (auto found = document.lock())
        return found;
    ITreeNode::Pointer parent = getParent();
    // `parent` owns the node that `entry` points at and is replaced only at the end of a pass. A
    // parent that is no Toc ends the climb with null.
    while (const auto* entry = dynamic_cast<const Toc*>(parent.get())) {
        if (auto found = entry->document.lock())
            return found;
        parent = entry->getParent();
    }
    return nullptr;
}

std::shared_ptr<Vesk::Document::IDocItem> Toc::getDocItem() const
{
    const auto doc = getDocument();
    // Items are looked up by decimal text: an English entry with ContentId 5 has the key 4 and
    // asks for item "4".
    return doc ? doc->getItemById(QString::number(getContentKey())) : nullptr;
}

std::shared_ptr<Vesk::Document::IRange> Toc::getReferenceRange() const
{
    const auto item = getDocItem();
    return item ? item->getRange() : nullptr;
}

QString aboutFolderPath(AboutFolder folder)
{
    static const char* const names[] = {"Books", "Authors", "Biographies"};
    // A value outside the enum is clamped to the array: -1 gives Books, 7 gives Biographies.
    const int index = qBound(0, int(folder), 2);
    return Settings::getApplicationDirDataPath() + QStringLiteral("About/") + QLatin1String(names[index]);
}

QString aboutDatabasePath(AboutFolder folder, const QString& id)
{
    static const QRegularExpression safe(QStringLiteral("^[0-9A-Za-z_]+$"));
    // Dots, slashes and an empty id fail the match; readAboutText reports the resulting empty path
    // as Missing.
    if (!safe.match(id).hasMatch())
        return QString();
    return aboutFolderPath(folder) + QLatin1Char('/') + id + QStringLiteral(".db");
}

AboutLanguage aboutLanguage(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Arabic:
        return AboutLanguage::Ar;
    case QLocale::English:
        return AboutLanguage::En;
    default:
        return AboutLanguage::Fa;
    }
}

namespace {

// Returns the entry as a plain Toc, so that AboutText needs no language parameter.
template <AboutLanguage L> std::shared_ptr<Toc> readRoot(Db::Database& db)
{
    using Entry = TocEntry<L>;
    TransactionManager tm(db.begin());
    return Db::queryOne<Entry>(tm.database(), Db::col(Entry::table(), QStringLiteral("ParentId")).isNull());
}

QString contentTable(AboutLanguage language)
{
    switch (language) {
    case AboutLanguage::Ar:
        return QStringLiteral("ContentAr");
    case AboutLanguage::En:
        return QStringLiteral("ContentEn");
    default:
        return QStringLiteral("ContentFa");
    }
}

} // namespace

AboutText readAboutText(const QString& path, const QLocale& locale)
{
    AboutText text;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return text;
    const AboutLanguage language = aboutLanguage(locale);
    try {
        // Installed data: read-only, so that nothing ever changes the file.
        auto db = Db::Database::open(path, Db::Database::ReadOnly);
        {
            // The enclosing block ends this transaction before readRoot begins its own on the same
            // database.
            TransactionManager tm(db->begin());
            const QString table = contentTable(language);
            const auto rows = db->select(
                QStringLiteral("SELECT \"%1\".\"id\", \"%1\".\"Content\" FROM \"%1\" ORDER BY \"%1\".\"id\"")
                    .arg(table));
            // Both lists grow together: contents[i] is the text of row contentIds[i], and the
            // views rely on that pairing.
            for (const Db::Row& row : rows) {
                text.contentIds << row.value(0).toInt();
                text.contents << row.value(1).toString();
            }
        }
        switch (language) {
        case AboutLanguage::Ar:
            text.root = readRoot<AboutLanguage::Ar>(*db);
            break;
        case AboutLanguage::En:
            text.root = readRoot<AboutLanguage::En>(*db);
            break;
        default:
            text.root = readRoot<AboutLanguage::Fa>(*db);
            break;
        }
        text.database = std::move(db);
        text.status = AboutText::Loaded;
    } catch (const std::exception& error) {
        qWarning().noquote() << "The about database" << path << "cannot be read:" << error.what();
        // Drops what was read before the error, so a failure at the root entry does not leave rows
        // without their contents.
        text = AboutText();
        text.status = AboutText::Unreadable;
    }
    return text;
}

} // namespace Vesk::UI::Bibliography
