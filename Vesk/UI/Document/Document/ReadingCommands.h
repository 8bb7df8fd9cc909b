#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <memory>

class QMimeData;

namespace Vesk {
class IParser;
class ResearchListModel;
namespace Document {
class IRange;
class IResearch;
} // namespace Document
} // namespace Vesk

namespace Vesk::UI::Document {

class DocumentPanels;
class DocumentPlace;
class DocumentWidget;
class PdfPage;

// The commands the book page runs for the reader on the book shown: on
// ranges and the selection, the notes list of the contents pane, the
// bibliography, finding text in the book, and the related books, which open
// in the related-book pane of the view that embeds the page.
class ReadingCommands : public QObject
{
    Q_OBJECT
public:
    using RangePointer = std::shared_ptr<const Vesk::Document::IRange>;
    using ResearchPointer = std::shared_ptr<const Vesk::Document::IResearch>;

    ReadingCommands(DocumentWidget& page, DocumentPlace& place, DocumentPanels& panels, PdfPage& pdf,
                    std::shared_ptr<Vesk::IParser> parser);

    // --- ranges and the selection

    // Has every view over the book's model draw the range's items again.
    void updateViewByRange(const RangePointer& range);
    void selectResearch(const ResearchPointer& research, bool scroll);
    // The selection as copied text: new mime data owned by the caller,
    // an empty text when nothing is selected.
    QMimeData* getSelectedData();

    // --- notes

    void updateResearchModel();
    void onResearchItemActivated(int row);
    // An empty selection at the start of the main text.
    void clearSelection();
    // Tags the selection with a colour: a note of that colour over it. In a
    // PDF book, which has no selection, the page shown is tagged.
    void addColorTag(const QColor& color);
    // Opens the note editor for the selection, or for the PDF page shown.
    void addNote();
    // Opens a note of the book shown in the note editor.
    void editResearchNote(const QString& documentId, const QString& researchId);
    // Asks the text service for passages like the selection and shows them.
    void findSimilarText();
    // Opens the page shown in the online library.
    void goToOnlineLibrary();

    // --- bibliography and find

    void onShowBibliography();
    void onSearchTextInCurrentDocument(const QString& text);

    // --- related books

    bool hasRelatedBooks() const { return m_hasRelatedBooks; }
    // Whether the library relates other books to the book shown; the
    // related-books button and pane follow.
    void lookUpRelatedBooks();
    DocumentWidget* openRelatedDocument(const QString& seriesId, int volume);
    void navigateRelatedDocument(const QString& seriesId, int volume, int section, int page,
                                 const QString& linkId);
    void onRelationViewState(bool state);
    void onRelationClose();

private:
    // What a note or colour tag is made over: the selection, or in a PDF
    // book the whole page shown.
    RangePointer noteRange();
    // The reader's notes on the PDF book shown: listed, and signed on their
    // pages in the viewer.
    void updatePdfNotes();

    DocumentWidget& m_page;
    DocumentPlace& m_place;
    DocumentPanels& m_panels;
    PdfPage& m_pdf;
    std::shared_ptr<Vesk::IParser> m_parser;
    Vesk::ResearchListModel* m_researchModel = nullptr;
    bool m_hasRelatedBooks = false;
};

} // namespace Vesk::UI::Document
