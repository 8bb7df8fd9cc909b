#pragma once

#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QStandardItemModel;

namespace Vesk {
class IdentityProxyModel;
}

namespace Vesk::UI::Document {

class DocumentPlace;
class DocumentWidget;
class PdfPage;
struct RelatedWidgets;

// The reader's page marks on the book page: the bookmark button sets and
// clears the mark of the page shown and follows the page as the reader
// moves; the page-mark symbols in the text do the same for their page; the
// list of marks of every volume of the series goes to the contents panel,
// whose removals clear the marks. The marks themselves are the library
// service's.
class PageMarks : public QObject
{
    Q_OBJECT
public:
    // Data of a mark row of the list.
    enum Role
    {
        PageNumberRole = 1277,
        SectionTitleRole = 1278,
        SectionNumberRole = 1279,
        DocumentIdRole = 1280,
        SortKeyRole = 1299,
    };

    PageMarks(DocumentWidget& page, DocumentPlace& place, const RelatedWidgets& widgets, PdfPage& pdf,
              std::function<bool()> listShown);

    // The bookmark button was clicked: marks or clears the page shown.
    void onBookMarkClicked(bool checked);
    // The page shown is now `pageNumber`: the button follows.
    void onPageShown(const QString& pageNumber);
    // Builds the list of marks of the series anew and hands it to the panel.
    void initPageMarks();
    void onBeforeRemove(const QModelIndex& parent, int first, int last);
    void onAdded(const QString& documentId);
    void onRemoved(const QString& documentId, bool init);
    // The page-mark symbol in the text: add flag, page number, section
    // number, section title.
    void onMarkClicked(QStringList arguments);

    QAbstractItemModel* listModel() const;

private:
    bool listsVolume(const QString& documentId) const;
    void refreshButton();
    // Draws the start of the page again, so that its symbol shows its state.
    void redrawPage(const QString& sectionTitle, const QString& pageNumber);

    DocumentWidget& m_page;
    DocumentPlace& m_place;
    const RelatedWidgets& m_widgets;
    PdfPage& m_pdf;
    std::function<bool()> m_listShown;
    Vesk::IdentityProxyModel* m_proxy = nullptr;
    QStandardItemModel* m_items = nullptr;
    // The page the button was last set for: its number in a PDF book, its
    // volume and serial number in a text.
    QString m_buttonPage;
};

} // namespace Vesk::UI::Document
