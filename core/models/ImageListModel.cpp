/*
 * Serves a list of picture addresses, fixed at construction, as rows that share one title.
 */
#include "core/models/ImageListModel.h"

#include <QImage>

namespace Vesk {

ImageListModel::ImageListModel(QObject* parent, QList<QUrl> images, QString title)
    : QAbstractListModel(parent), m_images(std::move(images)), m_title(std::move(title))
{}

int ImageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_images.size();
}

QVariant ImageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_images.size())
        return QVariant();
    const QUrl& url = m_images.at(index.row());
    switch (role) {
    case Qt::DecorationRole:
        // The file is read again at each request, since no picture is kept; one that cannot be
        // loaded gives a null image.
        return url.isLocalFile() ? QImage(url.toLocalFile()) : QImage();
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_title;
    case Qt::UserRole:
        return url;
    default:
        return QVariant();
    }
}

} // namespace Vesk
