#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class QMenu;
class QModelIndex;

namespace Vesk::Library {
struct Document;
}

namespace Vesk::UI::Library {

class LibraryWidget;

// Opening series from the library page: those with a volume on disk open in
// book tabs, the others are offered for download. Downloads are queued
// every format of every volume, from here, the book menu and other pages.
class BookDownloads : public QObject
{
public:
    explicit BookDownloads(LibraryWidget& page);

    // Opens the series of the rows, or offers them for download.
    void open(const QList<QModelIndex>& indexes);
    void openSelected();
    // Adds "Download" for the series to the menu where the edition downloads
    // books and some of its volumes are not on disk: one entry, or a submenu
    // with "All" and each volume missing. Returns what takes them away again
    // once the menu has closed.
    static std::function<void()> addMenuEntries(QMenu* menu, const QString& seriesId);

    static bool confirm(QWidget* parent, const QString& title);
    static void addSeries(QWidget* parent, const QStringList& seriesIds, bool confirm);
    static void add(const QVector<std::shared_ptr<Vesk::Library::Document>>& volumes);

private:
    LibraryWidget& m_page;
};

} // namespace Vesk::UI::Library
