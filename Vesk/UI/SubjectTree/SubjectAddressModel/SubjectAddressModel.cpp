/*
 * Turns the address rows of a chosen node into HTML rows for a text view. setData swaps in one of
 * two lists; data() then maps a row to its node and address ids, and html() fetches the address,
 * fills the row template and keeps the result. Records are cached by address id and rows by node
 * and address id, so both caches outlive a change of list. retranslate() drops the rows alone,
 * since they hold translated words and local digits.
 */
#include "Vesk/UI/SubjectTree/SubjectAddressModel/SubjectAddressModel.h"

#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/ItemReader.h"
#include "core/i18n/LocalText.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/text/TextPreProcess.h"
#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeService.h"

#include <QLocale>
#include <QRegularExpression>

namespace Vesk::UI::SubjectTree {

namespace {

// A place in a volume as the display address names it: the book's title,
// its volume and the page.
class VolumeAddress : public Vesk::Document::IAddress
{
public:
    // Exists so that the base class's getDisplayAddress can format a title, volume and page; no
    // booklet is involved, so getBooklet returns null.
    VolumeAddress(std::shared_ptr<const Vesk::Document::IDocument> document, QString page)
        : m_document(std::move(document)), m_page(std::move(page))
    {}
    std::shared_ptr<const Vesk::Document::IDocument> getDocument() const override { return m_document; }
    std::shared_ptr<Vesk::Library::Booklet> getBooklet() const override { return {}; }
    QString getPageNumber() const override { return m_page; }

private:
    std::shared_ptr<const Vesk::Document::IDocument> m_document;
    QString m_page;
};

QString localized(const QString& text)
{
    return Vesk::localNumberCommas(Vesk::Utility::TextPreProcess::localizeDigit(text, QLocale()));
}

// The series id goes into the row's script: only digits are taken as they are.
QString scriptSafeSeries(const QString& bookId)
{
    // Anchored at both ends and needing a digit: "12" stays, while "12a" and an empty id become
    // "0".
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(bookId).hasMatch() ? bookId : QStringLiteral("0");
}

} // namespace

SubjectAddressModel::SubjectAddressModel(QObject* parent) : QAbstractTableModel(parent)
{
    // A double click on the box sends the page with offset 0 and no length; a click on the header
    // adds the passage's own offset and length.
    const QString box = QStringLiteral(
        "<div class='bookAddressBox' ondblclick='myqt.onClickItem(\"%@Action$,%@SeriesId$,%@VolNo$,"
        "%@SectionNo$,%@PageNo$,0\")'><div>%1%2</div></div>");
    const QString header = QStringLiteral(
        "<div ><span class='bookAddressHeader' onclick='myqt.onClickItem(\"%@Action$,%@SeriesId$,%@VolNo$,"
        "%@SectionNo$,%@PageNo$,%@StartOffset$,%@SelectionLen$\")'>%L@Address$</span></div>");
    const QString content = QStringLiteral("<div class='bookAddressContent'>%L@Text$</div>");
    // arg() reacts to % followed by a digit, so the %@ and %L@ markers pass through and are left
    // for html(). The first call fills %1, the second the remaining %2.
    rowTemplate = box.arg(header).arg(content);
}

SubjectAddressModel::~SubjectAddressModel() = default;

void SubjectAddressModel::setData(QVector<std::shared_ptr<SubjectTreeAddressRelation>> rows)
{
    // The flag and the list change inside one reset, so a view does not meet the row count of one
    // list with the ids of the other.
    beginResetModel();
    showsSubjects = true;
    subjectRows = std::move(rows);
    endResetModel();
}

void SubjectAddressModel::setData(QVector<std::shared_ptr<MashahirTreeAddressRelation>> rows)
{
    beginResetModel();
    showsSubjects = false;
    mashahirRows = std::move(rows);
    endResetModel();
}

int SubjectAddressModel::rowCount(const QModelIndex&) const
{
    return showsSubjects ? subjectRows.size() : mashahirRows.size();
}

int SubjectAddressModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant SubjectAddressModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool SubjectAddressModel::isValidRow(const QModelIndex& index) const
{
    // The model check turns away an index of another model, such as a proxy, whose row numbers
    // mean something else here.
    return index.isValid() && index.model() == this && index.row() < rowCount();
}

// Callers check the row with isValidRow first, because at() needs an index within the list.
QPair<int, int> SubjectAddressModel::rowAt(int row) const
{
    if (showsSubjects)
        return {subjectRows.at(row)->NodeId, subjectRows.at(row)->AddressId};
    return {mashahirRows.at(row)->NodeId, mashahirRows.at(row)->AddressId};
}

std::shared_ptr<SubjectAddress> SubjectAddressModel::address(int id) const
{
    auto it = addressCache.constFind(id);
    if (it != addressCache.constEnd())
        return it.value();
    auto found = SubjectTreeService::getInstance().getAddress(id);
    // A missing record is asked for again: the file is read-only, but a
    // damaged read is not worth keeping.
    if (found)
        addressCache.insert(id, found);
    return found;
}

std::shared_ptr<SubjectAddress> SubjectAddressModel::getAddress(const QModelIndex& index) const
{
    return isValidRow(index) ? address(rowAt(index.row()).second) : nullptr;
}

QString SubjectAddressModel::getFullTextOfForbiddenBook(int addressId) const
{
    const auto cached = addressCache.value(addressId);
    return cached ? localized(cached->Chekide) : QString();
}

QVariant SubjectAddressModel::data(const QModelIndex& index, int role) const
{
    if (!isValidRow(index))
        return QVariant();
    const auto [nodeId, addressId] = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return html(nodeId, addressId);
    case IdRole:
        return nodeId;
    case TreePathRole:
        return treePath(nodeId);
    case AllowedRole: {
        // A record that cannot be fetched counts as not allowed.
        const auto a = address(addressId);
        return a ? a->IsAllowed : false;
    }
    default:
        return QVariant();
    }
}

// The node id serves only as part of the cache key; the text depends on the address. The empty
// text for a missing address and the message for an unknown book are returned without being
// cached, so a later request tries again.
QString SubjectAddressModel::html(int nodeId, int addressId) const
{
    const QPair<int, int> key(nodeId, addressId);
    auto cached = rowCache.constFind(key);
    if (cached != rowCache.constEnd())
        return cached.value();
    const auto a = address(addressId);
    if (!a)
        return QString();
    QString row = rowTemplate;
    const QString excerpt = localized(a->Chekide);
    QString text, displayAddress, action, series;
    if (a->IsAllowed) {
        text = excerpt;
        const QString documentId =
            Vesk::Library::LibraryService::getInstance()->getDocumentIdBySeriesAndVolume(a->BookId, a->VolId);
        if (documentId.isEmpty())
            return QStringLiteral("Cant find book in data");
        const auto document =
            Vesk::Document::IDocumentFactory::instance()->createReusableDocument(documentId);
        using Field = Vesk::Document::DisplayAddressFields;
        // The book's numbers in the interface's digits.
        displayAddress = localized(VolumeAddress(document, QString::number(a->StartPage))
                                       .getDisplayAddress({Field::Title, Field::Volume, Field::Page}));
        action = QStringLiteral("openBook");
        series = scriptSafeSeries(a->BookId);
    } else {
        text = excerpt.left(150);
        if (a->Lenght > 150)
            text += QStringLiteral(" ... ");
        const QString comma = Vesk::listComma();
        // With "," as the list comma and untranslated labels, book B, volume 3, page 12 gives "B,
        // Volume: 3" here and "B, Volume: 3, Page: 12" below; a volume under 2 leaves "B, Page:
        // 12".
        const QString book =
            a->VolId < 2
                ? a->BookName
                : QStringLiteral("%1%2 %3: %L4").arg(a->BookName, comma, vesk::tr("Volume")).arg(a->VolId);
        displayAddress = QStringLiteral("%1%2 %3: %4")
                             .arg(book, comma, vesk::tr("Page"), localized(QString::number(a->StartPage)));
        action = QStringLiteral("ForbiddenBook");
        // The address id takes the place of the series, so the receiver of the click has the key
        // that getFullTextOfForbiddenBook expects.
        series = QString::number(a->id);
    }
    // The texts are plain text; escaped so that none of them becomes markup
    // or script in the view.
    row.replace(QStringLiteral("%@Action$"), action);
    // replace() fills a marker wherever it occurs, so the box's and the header's calls get the
    // same values. The passage goes in last, so marker-like text inside it stays as it is.
    row.replace(QStringLiteral("%@SeriesId$"), series);
    row.replace(QStringLiteral("%@VolNo$"), QString::number(a->VolId));
    row.replace(QStringLiteral("%@SectionNo$"), QString::number(a->Section));
    row.replace(QStringLiteral("%@PageNo$"), QString::number(a->StartPage));
    row.replace(QStringLiteral("%@StartOffset$"), QString::number(a->StartPos));
    row.replace(QStringLiteral("%@SelectionLen$"), QString::number(a->Lenght));
    row.replace(QStringLiteral("%L@Address$"), displayAddress.toHtmlEscaped());
    row.replace(QStringLiteral("%L@Text$"), text.toHtmlEscaped());
    rowCache.insert(key, row);
    return row;
}

void SubjectAddressModel::retranslate()
{
    // Fetched records stay, as they do not depend on the language. No signal is sent, so the view
    // has to ask for its rows again.
    rowCache.clear();
}

QString SubjectAddressModel::treePath(int nodeId) const
{
    auto& service = SubjectTreeService::getInstance();
    ITreeNode::Pointer node;
    // The node id has to be looked up in the tree that the shown list came from.
    if (showsSubjects)
        node = service.getTreeNode(nodeId);
    else
        node = service.getMashahirTreeNode(nodeId);
    if (!node)
        return QString();
    // Built from the node upwards: for root R over A over B over C, node C starts as "C", becomes
    // "B / C", then "A / B / C", and the loop stops at R, which has no parent. The root itself
    // gives its own title, and an untitled node adds no trailing " / ".
    QString path = node->getTitle();
    // Every ancestor but the root, which names the whole tree.
    for (auto up = node->getParent(); up && up->getParent(); up = up->getParent())
        path = path.isEmpty() ? up->getTitle() : up->getTitle() + QStringLiteral(" / ") + path;
    return path;
}

} // namespace Vesk::UI::SubjectTree
