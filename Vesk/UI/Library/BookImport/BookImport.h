#pragma once

#include "core/library/PackageImporter.h"
#include "platform/os/Export.h"

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVector>

class QWidget;

namespace Vesk::UI::Library {

// Brings book files the user names into the library: the files chosen in a
// file dialog, or dropped on the window. The package importer checks and
// records each one off the GUI thread while the window's progress shows;
// the refused ones are listed for the user afterwards.
class VESK_EXPORT BookImport : public QObject
{
    Q_OBJECT
public:
    // Takes drops of package files anywhere on the window.
    explicit BookImport(QWidget* window);
    ~BookImport() override;

    // Book and PDF-book packages, told by their suffixes.
    static bool isPackageFile(const QString& path);
    // The local package files among dropped or pasted addresses.
    static QStringList packageFiles(const QList<QUrl>& urls);
    // The file dialog's filter.
    static QString fileFilter();

    // Opens the file chooser; the files chosen are imported.
    void chooseAndImport();
    // Imports the files after each other (after the imports before them).
    void importFiles(const QStringList& files);

signals:
    // Each file's outcome, in order, once the last has been imported and
    // the refusals have been shown.
    void finished(const QVector<Vesk::Library::ImportResult>& results);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report(const QVector<Vesk::Library::ImportResult>& results);

    QPointer<QWidget> m_window;
    QString m_folder;
};

} // namespace Vesk::UI::Library

Q_DECLARE_METATYPE(Vesk::Library::ImportResult)
