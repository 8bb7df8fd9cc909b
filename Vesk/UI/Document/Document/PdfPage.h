#pragma once

#include "platform/os/Module.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class PDFWindowBase;
class QAbstractItemModel;
class QLabel;
class QUrl;
class QWidget;

namespace Vesk::UI::Document {

class DocumentPlace;
struct RelatedWidgets;

// The PDF page of the book page: makes the PDF viewer in its holder on the
// first PDF book, ties it to the zoom control and the position controls,
// and opens PDF books in it at the place's page. While no viewer is bound
// the holder says that PDF books cannot be shown.
class PdfPage : public QObject
{
    Q_OBJECT
public:
    PdfPage(QObject* page, QWidget* holder, const DocumentPlace& place, const RelatedWidgets& widgets);

    PDFWindowBase* window() const { return m_window; }
    // Makes the viewer and wires it; false when none is bound.
    bool makeWindow();
    // Opens the book's file in the viewer, over its model, at the place's
    // page.
    void open(QAbstractItemModel* model, const QUrl& file);
    // The pages (index from 0) that carry the reader's notes, with the
    // notes' colours; kept for every file the viewer shows next.
    void setNoteMarks(const QMap<int, QList<QColor>>& marks);
    // Marks search hits on the pages: rectangles measured on page images of
    // `size`, by page number from 1.
    void markHits(const QMap<int, QList<QRect>>& hits, const QSize& size);
    // Marks where the words stand on a page (number from 1) of a PDF book.
    void markWords(int pageNumber, const QStringList& words);
    // Writes the viewer's page and its count into the position controls
    // again, in the language's digits: after a language switch the text's
    // controls would otherwise show their own.
    void retranslate();

signals:
    // The number of the page the viewer now shows, for the bookmark button.
    void pageShown(const QString& number);

private:
    // Says why no viewer could be made: its module's failure, when it has one.
    void showUnavailable(const Os::ModuleFailure& viewer);
    void wireZoom();
    void wirePositionControls();
    // The page and the page count in the position controls, in the
    // language's digits.
    void showPage(int page);
    void showPageCount(int count);

    QWidget* m_holder;
    const DocumentPlace& m_place;
    const RelatedWidgets& m_widgets;
    QPointer<PDFWindowBase> m_window;
    QLabel* m_unavailable = nullptr;
    QMap<int, QList<QColor>> m_noteMarks;
    // Raised while a zoom value goes from the zoom control to the viewer or
    // back, so that the echo goes nowhere.
    bool m_zoomSyncGuard = false;
};

} // namespace Vesk::UI::Document
