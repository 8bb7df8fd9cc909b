/*
 * Saves a selection, held as mime data, to a time-stamped .odt file and asks the desktop to open
 * it. The content passes through a temporary QTextDocument, where right-to-left paragraphs get
 * their direction before the ODF writer saves it. An empty path means failure, and the opening
 * step turns it into a warning.
 */
#include "Vesk/UI/Core/MenuWidget/SelectionExport.h"

#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"
#include "core/text/TextDirection.h"
#include "platform/os/Desktop.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace Vesk::UI::Core {

QString SelectionExport::folder()
{
    // No separator is added here, so the user data path has to end with one.
    return Settings::getUserDataPath() + QStringLiteral("Exported/");
}

QString SelectionExport::writeDocument(const QMimeData* data, const QString& folder)
{
    // HTML alone is enough, even when its plain text is empty. The folder is created only after
    // the data has passed this test.
    if (!data || (data->text().isEmpty() && !data->hasHtml()) || !QDir().mkpath(folder))
        return QString();
    QTextDocument document;
    if (data->hasHtml())
        document.setHtml(data->html());
    else
        document.setPlainText(data->text());
    // Persian and Arabic paragraphs run right to left in the word processor
    // too.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.text().isRightToLeft())
            continue;
        QTextCursor cursor(block);
        // Starting from the block's own format keeps its margins and other properties.
        QTextBlockFormat format = block.blockFormat();
        format.setLayoutDirection(Qt::RightToLeft);
        // In a right-to-left paragraph Qt mirrors a plain AlignRight to the left edge;
        // AlignAbsolute keeps it at the right.
        format.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        cursor.setBlockFormat(format);
    }

    // The time is written with dots because Windows allows no colon in a file name.
    const QString stem =
        QStringLiteral("Selection %1")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    QString path = QDir(folder).filePath(stem + QStringLiteral(".odt"));
    // A name is taken when two exports fall in the same second. For a stem S the tries are S.odt,
    // S (2).odt, S (3).odt and so on.
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).odt").arg(stem).arg(n));
    QTextDocumentWriter writer(path, "odf");
    if (!writer.write(&document)) {
        // Removes a partly written file, so that an empty result leaves no broken document behind.
        QFile::remove(path);
        return QString();
    }
    return path;
}

bool SelectionExport::openInNewDocument(const QMimeData* data)
{
    if (!data || data->text().isEmpty())
        return false;
    const QString path = writeDocument(data, folder());
    if (!path.isEmpty() && Os::Desktop::instance()->openWrittenFile(path))
        return true;
    // The empty path tells a failed write from a failed opening. The second message relies on the
    // caller having filled the clipboard first.
    MessageBox::warning(QApplication::activeWindow(), vesk::tr("Send To Word Document"),
                        path.isEmpty()
                            ? vesk::tr("The selection could not be written to a document in %1.")
                                  .arg(Utility::isolateLeftToRight(QDir::toNativeSeparators(folder())))
                            : vesk::tr("No program opens the document %1; the selection is on the clipboard.")
                                  .arg(Utility::isolateLeftToRight(QDir::toNativeSeparators(path))));
    return false;
}

} // namespace Vesk::UI::Core
