#pragma once

#include "platform/os/Export.h"

#include <QAbstractListModel>
#include <QList>
#include <QUrl>

namespace Vesk {

// A list of pictures by address, as the cover viewer shows them: the
// decoration role gives the picture of a local file (an empty one for any
// other address), the display role and the tool tip the title, the user
// role the address itself.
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
