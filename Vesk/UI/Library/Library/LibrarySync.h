#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QAbstractItemModel;
class QMovie;

namespace Vesk::UI::Library {

class LibraryWidget;

// The library page's sync with the store: a while after the page is made,
// at sign-in, every few minutes and on the sync button, one sync at a time
// in the program; the button turns while it runs. A sync the user asked for
// offers the books it brought for download. Where the edition downloads no
// books the buttons are hidden and nothing syncs on its own.
class LibrarySync : public QObject
{
public:
    explicit LibrarySync(LibraryWidget& page);

    // Silent: nobody asked, so nothing is asked or told.
    void run(bool silent);
    bool isRunning() const { return m_running; }

private:
    void start(bool silent, const QString& listId);
    void offerDownloads(std::shared_ptr<QAbstractItemModel> model);

    LibraryWidget& m_page;
    std::atomic<bool> m_running{false};
    bool m_interactive = false;
    QMovie* m_movie = nullptr;
};

} // namespace Vesk::UI::Library
