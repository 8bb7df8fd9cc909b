#pragma once

#include "platform/os/Export.h"

#include <QAbstractListModel>
#include <QList>
#include <QUrl>

namespace Vesk {

// A list of pictures by address: the display role gives the local path (or
// the address), the user role the address itself, the tool tip the title.
class VESK_EXPORT ImageListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    ImageListModel(QObject* parent, QList<QUrl> images, QString title);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<QUrl> m_images;
    QString m_title;
};

} // namespace Vesk
