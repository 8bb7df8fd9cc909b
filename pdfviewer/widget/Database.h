#pragma once

#include "pdfviewer/widget/Global.h"
#include "platform/os/Export.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class DocumentView;

typedef QList<QPair<int, QString>> JumpList;

// Where open tabs, bookmarks and per-file view settings would be kept. The
// reader keeps none of them: every operation does nothing, and nothing is
// ever restored.
class VESK_EXPORT Database : public QObject
{
    Q_OBJECT
public:
    static Database* instance();
    ~Database() override;

    void restoreTabs() {}
    void saveTabs(const QList<DocumentView*>&) {}
    void restoreBookmarks() {}
    void saveBookmarks(const QList<QPair<QString, JumpList>>&) {}
    void restorePerFileSettings(DocumentView*) {}
    void savePerFileSettings(const DocumentView*) {}

signals:
    void tabRestored(const QString& filePath, bool continousMode, LayoutMode layoutMode, ScaleMode scaleMode,
                     qreal scaleFactor, Rotation rotation, int currentPage);
    void bookmarkRestored(const QString& filePath, const JumpList& pages);

private:
    explicit Database(QObject* parent);

    static Database* s_instance;
};
