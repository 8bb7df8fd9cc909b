/*
 * Turns a file choice or a drop on the window into a library import. Both ways end in importFiles,
 * which hands the paths and a progress object to the library service; its callback then lists the
 * refusals and emits finished. Drops are caught by an event filter on the whole application, so
 * eventFilter sees the events of every widget and has to pass on those that are not its own.
 */
#include "Vesk/UI/Library/BookImport/BookImport.h"

#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include "core/base/Progress.h"
#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QStandardPaths>
#include <QWidget>

namespace Vesk::UI::Library {

using Vesk::Library::ImportResult;
using Vesk::Library::LibraryService;

BookImport::BookImport(QWidget* window) : QObject(window), m_window(window)
{
    // Qt needs the type registered at run time before it can carry it as the argument of a queued
    // signal.
    qRegisterMetaType<QVector<ImportResult>>();
    m_folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The download location may be unset or name a directory that does not exist; the dialog then
    // starts in the home directory.
    if (m_folder.isEmpty() || !QDir(m_folder).exists())
        m_folder = QDir::homePath();
    if (m_window) {
        // Widgets that take no drops hand them up to the window; those that
        // do (text lines, the book's web view) are passed by below.
        m_window->setAcceptDrops(true);
        // The application's filter runs before the target widget gets the event, so a child that
        // takes drops itself cannot swallow a package file first.
        qApp->installEventFilter(this);
    }
}

BookImport::~BookImport() = default;

bool BookImport::isPackageFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Only the part after the last dot counts: "Atlas.v2.MBK" gives "mbk" and passes,
    // "Atlas.mbk.zip" gives "zip" and does not.
    return suffix == QLatin1String("mbk") || suffix == QLatin1String("pbk");
}

QStringList BookImport::packageFiles(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        // A directory with a matching suffix and a path that does not exist are both left out.
        if (!path.isEmpty() && isPackageFile(path) && QFileInfo(path).isFile())
            files << QFileInfo(path).absoluteFilePath();
    }
    files.removeDuplicates();
    return files;
}

QString BookImport::fileFilter()
{
    return vesk::tr("Book and PDF-book packages") + QStringLiteral(" (*.mbk *.pbk)");
}

void BookImport::chooseAndImport()
{
    auto* dialog = new QFileDialog(m_window, vesk::tr("Import Book"), m_folder, fileFilter());
    dialog->setObjectName(QStringLiteral("importBookDialog"));
    // The dialog is shown with open(), which returns while it is still on screen, so it lives on
    // the heap and frees itself on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLayoutDirection(QLocale().textDirection());
    connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList& files) {
        if (files.isEmpty())
            return;
        m_folder = QFileInfo(files.first()).absolutePath();
        importFiles(files);
    });
    dialog->open();
}

void BookImport::importFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    auto* progress = new Vesk::Progress();
    progress->setLabelText(vesk::tr("Importing books"));
    emit ApplicationController::instance()->showImportProgress(progress, false);
    // The import can outlast this object. The guarded pointer is then null, and the callback still
    // frees the progress object but reports nothing.
    QPointer<BookImport> self(this);
    LibraryService::importInBackground(files, progress,
                                       [self, progress](const QVector<ImportResult>& results) {
                                           progress->deleteLater();
                                           if (!self)
                                               return;
                                           self->report(results);
                                           emit self->finished(results);
                                       });
}

void BookImport::report(const QVector<ImportResult>& results)
{
    QStringList refusals;
    for (const ImportResult& result : results)
        if (!result.ok)
            refusals << result.message;
    if (refusals.isEmpty())
        return;
    const QLocale locale;
    // With five results of which two were refused, this reads 3 of 5.
    const QString summary =
        vesk::tr("%1 of %2 book files were imported.")
            .arg(locale.toString(results.size() - refusals.size()), locale.toString(results.size()));
    Core::MessageBox::warning(m_window, vesk::tr("Import Book"),
                              summary + QStringLiteral("\n\n") + refusals.join(QLatin1Char('\n')));
}

bool BookImport::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Drops on another top-level window, such as a dialog, are left to that window.
    if (!m_window || !widget || widget->window() != m_window->window())
        return false;
    // The enter and move events derive from QDropEvent, so one cast fits all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    const QStringList files = data && data->hasUrls() ? packageFiles(data->urls()) : QStringList();
    if (files.isEmpty())
        return false;
    // A copy action keeps the drag's source from removing its files, as it may after a move.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Enter and move must be accepted too, or Qt would not deliver the drop; the import starts on
    // the drop alone.
    if (type == QEvent::Drop)
        importFiles(files);
    return true;
}

} // namespace Vesk::UI::Library
