// Links on the pages: to another page, another file or a web address, and
// from a page back to its TeX source.

#include "pdfviewer/widget/DocumentView.h"

#include "core/text/TextDirection.h"
#include "pdfviewer/widget/Settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include <cmath>

extern "C" {
#include <synctex/synctex_parser.h>
}

// Follows links out of the pages and leads from a spot on a page back to its TeX source. The three
// link handlers cover a target inside this document, a URL and another file: the first ends in a
// jump, the second in the desktop's URL handler, the third in a signal that leaves the opening to
// its receiver. Relative names are resolved against the folder of the open document, not the
// working directory. URLs that are not http, https or mailto must first pass this replaceable
// question.
std::function<bool(QWidget*, const QUrl&)> DocumentView::s_confirmOpenUrl = [](QWidget* parent,
                                                                               const QUrl& url) {
    return QMessageBox::question(parent, DocumentView::tr("Open link"),
                                 DocumentView::tr("The document links to '%1'. Open it?")
                                     .arg(Vesk::Utility::isolateLeftToRight(
                                         url.toDisplayString(QUrl::PreferLocalFile)))) == QMessageBox::Yes;
};

namespace {

qreal bounded(qreal value)
{
    // NaN is caught first because it compares false with everything, so clamping alone could not
    // be relied on; 1.7 becomes 1.0 and -0.2 becomes 0.0.
    return std::isnan(value) ? 0.0 : qBound(0.0, value, 1.0);
}

} // namespace

void DocumentView::on_pages_linkClicked(int page, qreal left, qreal top)
{
    // Without pages the range passed to qBound below would be 1 to 0, which is not valid.
    if (numberOfPages() < 1)
        return;
    jumpToPage(qBound(1, page, numberOfPages()), true, bounded(left), bounded(top));
}

void DocumentView::on_pages_linkClicked(const QString& url)
{
    if (!s_settings->documentView().openUrl()) {
        QMessageBox::information(this, tr("Information"), tr("Opening URL is disabled in the settings."));
        return;
    }

    QUrl target(url);
    // Only a URL with neither scheme nor leading slash is joined to the document's folder;
    // "notes/b.txt" in /home/docs/a.pdf becomes /home/docs/notes/b.txt. DecodedMode keeps a
    // percent sign in the path literal.
    if (target.isRelative() && QDir::isRelativePath(url))
        target.setPath(QFileInfo(m_filePath).dir().filePath(url), QUrl::DecodedMode);

    // A document may not open local files or start programs unasked.
    const QString scheme = target.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                     scheme == QLatin1String("mailto");
    if (!web) {
        // This runs before the question, so that the user is shown the same file URL that will be
        // opened.
        if (target.scheme().isEmpty())
            target = QUrl::fromLocalFile(target.path());
        if (!s_confirmOpenUrl(this, target))
            return;
    }
    QDesktopServices::openUrl(target);
}

void DocumentView::on_pages_linkClicked(const QString& fileName, int page)
{
    const QString filePath =
        QFileInfo(fileName).isAbsolute() ? fileName : QFileInfo(m_filePath).dir().filePath(fileName);
    emit linkClicked(filePath, page);
}

QStringList DocumentView::sourceEditorCommand(const QString& editor, const QString& file, int line)
{
    QStringList command = QProcess::splitCommand(editor);
    for (QString& argument : command) {
        // One pass, so a %2 inside the file name stays as it is.
        QString filled;
        for (int i = 0; i < argument.size(); ++i) {
            // The null character stands in after the last position, so a trailing percent sign
            // matches no placeholder and is copied.
            const QChar next = i + 1 < argument.size() ? argument.at(i + 1) : QChar();
            if (argument.at(i) == QLatin1Char('%') && (next == '1' || next == '2' || next == '3')) {
                filled += next == '1' ? file : next == '2' ? QString::number(line) : QStringLiteral("0");
                ++i;
            } else {
                filled += argument.at(i);
            }
        }
        argument = filled;
    }
    return command;
}

void DocumentView::on_pages_sourceRequested(int page, const QPointF& pos)
{
    const QString editor = s_settings->documentView().sourceEditor();
    if (editor.isEmpty())
        return;

    const QString path = QFileInfo(m_filePath).absoluteFilePath();
    synctex_scanner_p scanner =
        synctex_scanner_new_with_output_file(path.toLocal8Bit().constData(), nullptr, 1);
    if (!scanner) {
        QMessageBox::warning(
            this, tr("Warning"),
            tr("SyncTeX data for '%1' could not be found.").arg(Vesk::Utility::isolateLeftToRight(path)));
        return;
    }

    if (synctex_edit_query(scanner, page, static_cast<float>(pos.x()), static_cast<float>(pos.y())) > 0) {
        // Only the first match is used, even if the query found several.
        if (synctex_node_p node = synctex_scanner_next_result(scanner)) {
            const QString sourceName =
                QString::fromLocal8Bit(synctex_scanner_get_name(scanner, synctex_node_tag(node)));
            const int line = qMax(0, synctex_node_line(node));
            // filePath() returns an absolute source name unchanged, so only relative names depend
            // on the document's folder.
            const QString sourcePath = QFileInfo(m_filePath).dir().filePath(sourceName);
            QStringList command = sourceEditorCommand(editor, sourcePath, line);
            // A setting of nothing but spaces passes the isEmpty() test above yet splits into no
            // arguments, and takeFirst() needs one.
            if (!command.isEmpty()) {
                const QString program = command.takeFirst();
                QProcess::startDetached(program, command);
            }
        }
    }
    // Nodes belong to the scanner, so it is freed only after the name and line have been copied
    // out.
    synctex_scanner_free(scanner);
}
