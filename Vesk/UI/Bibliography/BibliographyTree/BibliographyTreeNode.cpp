/*
 * Builds a two-level tree of authors and their series from the library, one level at a time as the
 * children are asked for. Counting, indexing, sibling steps and flattening all work on the list
 * from children(), which is filled on the first call and kept after that. A child holds its parent
 * weakly, so whoever uses the tree has to keep the root alive, or walks upward end early. The
 * mutex guards the filling of a node's own list, not its title or parent.
 */
#include "Vesk/UI/Bibliography/BibliographyTree/BibliographyTreeNode.h"

#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/text/TextPreProcess.h"

#include <QSet>

namespace Vesk::UI::Bibliography {

namespace {

struct AuthorRecord
{
    QString id, name;
};

// Every author of the library, once each, in the order the series name them.
QVector<AuthorRecord> libraryAuthors(const QVector<std::shared_ptr<Library::Series>>& series)
{
    auto* library = Library::LibraryService::getInstance();
    QVector<AuthorRecord> authors;
    QSet<QString> seen;
    // The first name met for an id is kept. An author without an id is left out, since ids are
    // what tie an author to its series.
    for (const auto& s : series)
        for (const auto& creator : library->getSeriesCreators(s->getId()))
            if (creator.isAuthor() && !creator.id.isEmpty() && !seen.contains(creator.id)) {
                seen.insert(creator.id);
                authors.append({creator.id, creator.name});
            }
    return authors;
}

bool wrote(const QString& authorId, const QString& seriesId)
{
    for (const auto& creator : Library::LibraryService::getInstance()->getSeriesCreators(seriesId))
        if (creator.isAuthor() && creator.id == authorId)
            return true;
    return false;
}

} // namespace

BibliographyTreeNode::BibliographyTreeNode(const Pointer& parent, QString id, QString title, int kind)
    : kind(kind), id(std::move(id)), parent(parent), title(std::move(title))
{}

BibliographyTreeNode::~BibliographyTreeNode() = default;

QVariant BibliographyTreeNode::data(int column, int role) const
{
    if (column != 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return title;
    case IdRole:
        return id;
    case TypeRole:
        return kind;
    case NormalisedRole:
        return Utility::TextPreProcess::normalizeWord(title, Utility::WordNormalizationSettings(0x0200));
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> BibliographyTreeNode::roleNames() const
{
    return Vesk::roleNames({IdRole, TypeRole, NormalisedRole});
}

QList<ITreeNode::Pointer> BibliographyTreeNode::children() const
{
    if (kind == Series) {
        loaded = true;
        return {};
    }
    QMutexLocker locker(&lock);
    // Children handed in through addChild count as the whole list: a node that has some is not
    // filled from the library.
    if (!childList.isEmpty())
        loaded = true;
    if (!loaded) {
        auto* library = Library::LibraryService::getInstance();
        const auto series = library ? library->getSeries(Library::OrderBy::Recorded)
                                    : QVector<std::shared_ptr<Library::Series>>();
        // The new children point back to this node, so a shared_ptr must already own it before its
        // children are asked for.
        auto self = std::const_pointer_cast<ITreeNode>(shared_from_this());
        if (kind == Author) {
            // Matched by id: a title may be a translation of the stored name.
            for (const auto& s : series)
                if (wrote(id, s->getId()))
                    childList.append(
                        std::make_shared<BibliographyTreeNode>(self, s->getId(), s->getTitle(), Series));
        } else {
            for (const AuthorRecord& author : libraryAuthors(series))
                childList.append(
                    std::make_shared<BibliographyTreeNode>(self, author.id, author.name, Author));
        }
        // Set even when nothing was found, so an empty result is kept too. Later changes of the
        // library show through a new root, as onLibraryUpdated builds one.
        loaded = true;
    }
    return childList;
}

// Loads both levels at once and lists the new nodes, the series before their author: author A with
// series 1 and 2 gives 1, 2, A. A root that is already loaded gives an empty list.
QList<ITreeNode::Pointer> BibliographyTreeNode::loadAll()
{
    QList<Pointer> result;
    if (kind != AuthorsRoot)
        return result;
    {
        // Released before children() below, which takes the same mutex; it is not recursive, so
        // holding it on would deadlock.
        QMutexLocker locker(&lock);
        if (loaded)
            return result;
    }
    for (const Pointer& author : children()) {
        for (const Pointer& s : author->children())
            result << s;
        result << author;
    }
    return result;
}

int BibliographyTreeNode::childCount() const
{
    return kind == Series ? 0 : children().size();
}

ITreeNode::Pointer BibliographyTreeNode::getChildAt(int row) const
{
    if (kind == Series)
        return nullptr;
    const auto list = children();
    return row >= 0 && row < list.size() ? list.at(row) : nullptr;
}

int BibliographyTreeNode::indexOf(const ITreeNode& child) const
{
    const auto owner = child.getParent();
    if (!owner)
        return -1;
    const auto list = owner->children();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).get() == &child)
            return i;
    return list.size();
}

// Counts the steps up from the node: 1 for its parent, 2 for the authors root above a series, -1
// when this node is not above it.
int BibliographyTreeNode::isAncestorOf(const ITreeNode& node) const
{
    int distance = 1;
    for (Pointer p = node.getParent(); p; p = p->getParent(), ++distance)
        if (p.get() == this)
            return distance;
    return -1;
}

int BibliographyTreeNode::getLevelNo() const
{
    if (id.isEmpty())
        return -1;
    return kind == Author ? 0 : 1;
}

ITreeNode::Pointer BibliographyTreeNode::sibling(int step) const
{
    const auto owner = getParent();
    if (!owner)
        return nullptr;
    const int row = owner->indexOf(*this) + step;
    return owner->getChildAt(row);
}

ITreeNode::Pointer BibliographyTreeNode::getNextSibling() const
{
    return sibling(1);
}

ITreeNode::Pointer BibliographyTreeNode::getPrevSibling() const
{
    return sibling(-1);
}

QList<ITreeNode::Pointer> BibliographyTreeNode::toList(bool) const
{
    const auto first = children();
    QList<Pointer> list = first;
    for (const Pointer& child : first)
        list += child->children();
    return list;
}

bool BibliographyTreeNode::setParent(const Pointer& newParent, int)
{
    parent = newParent;
    if (auto* node = dynamic_cast<BibliographyTreeNode*>(newParent.get()))
        node->addChild(shared_from_this());
    return true;
}

// Title and parent do not count: a series listed under two authors gives two equal nodes, while an
// author and a series with the same id differ.
bool BibliographyTreeNode::operator==(const ITreeNode& other) const
{
    const auto* node = dynamic_cast<const BibliographyTreeNode*>(&other);
    return node && node->id == id && node->kind == kind;
}

} // namespace Vesk::UI::Bibliography
