#include "document/odb/Document.h"
#include "document/odb/Range.h"

namespace Vesk::Document::ODB {

// Pages and the table of contents are read in a later step.
QAbstractItemModel* Document::getTOC() const
{
    return nullptr;
}

QAbstractProxyModel* Document::getTOCList() const
{
    return nullptr;
}

std::function<void(QString)> Document::getTOCListFilterFunction() const
{
    return {};
}

QVector<std::shared_ptr<IPageLayout>> Document::getPageLayouts() const
{
    return {};
}

QVector<std::shared_ptr<IPage>> Document::getPages() const
{
    return {};
}

std::shared_ptr<IPage> Document::getPageByPosition(int) const
{
    return nullptr;
}

std::shared_ptr<IPage> Document::getPageByNo(const QString&, const QString&) const
{
    return nullptr;
}

QVector<std::shared_ptr<IPage>> Range::getPages() const
{
    return {};
}

std::shared_ptr<IPage> Range::getStartPage() const
{
    return nullptr;
}

std::shared_ptr<IPage> Range::getEndPage() const
{
    return nullptr;
}

QModelIndex Range::getStartToc(QAbstractItemModel*) const
{
    return QModelIndex();
}
} // namespace Vesk::Document::ODB
