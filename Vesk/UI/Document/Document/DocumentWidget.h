#pragma once

#include "Vesk/UI/Core/DocumentSetting/DocumentSettingData.h"
#include "Vesk/UI/Core/PDFWindow/PDFWindowBase.h"
#include "Vesk/UI/Core/Relation/IRelation.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"
#include "Vesk/UI/Core/TabWidget/ITabPage.h"
#include "Vesk/UI/Document/Document/DocumentPlace.h"
#include "Vesk/UI/Document/Document/PageGuard.h"

#include "core/document/IParser.h"
#include "core/document/Types.h"
#include "platform/os/Export.h"
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QAbstractProxyModel>
#include <QDataStream>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QTimer;

namespace Ui {
class DocumentForm;
}

namespace Vesk {
class TreeToListProxyModel;
namespace Utility {
class IHighlighter;
}
namespace Document {
class IDocItem;
class IDocument;
class IPage;
class IRange;
class IResearch;
class ITocNode;
class Model;
} // namespace Document
namespace Library {
struct Document;
}
} // namespace Vesk

namespace Vesk::UI::Core {
class ILazyTextView;
}

namespace Vesk::UI::Document {

class BookAudio;
class DisplaySettings;
class DocumentLoader;
class DocumentPanels;
class ItemClicks;
class PageMarks;
class PdfPage;
class PlaceControls;
class PositionCounter;
class ReadingCommands;
class RelatedBooks;
class SeriesVolumes;
class ZoomInput;

// The book page: shows one volume of a book of the library, as flowing text
// in the text view bound at run time or as a PDF in the PDF viewer, with a
// side panel of panes (table of contents, display settings, find, related
// books). A view that embeds it hands it its controls through containers of
// the panel wiring (IRelation); a tab widget makes it from a series or
// document id (ITabPage) and saves its place with the tab. Its work is done
// by the classes beside it, one per concern; the page holds them together
// and its slots delegate (those that only hand work on are in
// DocumentWidgetSlots.cpp).
class VESK_EXPORT DocumentWidget : public QWidget, public Core::IRelation, public Core::ITabPage
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation Vesk::UI::Core::ITabPage)
    Q_PROPERTY(bool ShowSettingPane READ visibleSettingPane WRITE setVisibleSettingPane)
    Q_PROPERTY(bool ShowFindPane READ visibleFindPane WRITE setVisibleFindPane)
    Q_PROPERTY(bool ShowTocPane READ visibleTocPane WRITE setVisibleTocPane)
    Q_PROPERTY(bool ShowTocBar READ visibleTocBar WRITE setVisibleTocBar)
    Q_PROPERTY(bool LoadItemsVirtual READ getVirtuaLoadItems WRITE setVirtualLoadItems)
    Q_PROPERTY(bool ShowPageMark READ getVisiblePageMark WRITE setVisiblePageMark)

public:
    using DocumentPointer = std::shared_ptr<const Vesk::Document::IDocument>;
    using RangePointer = std::shared_ptr<const Vesk::Document::IRange>;
    using FilterFunction = std::function<void(QString)>;

    explicit DocumentWidget(QWidget* parent = nullptr);
    ~DocumentWidget() override;

    virtual void setHighlighter(std::shared_ptr<Vesk::Utility::IHighlighter> highlighter);
    virtual void setHighlightedModelIndexList(const QList<QModelIndex>& indexes);
    virtual void setHighlightedRangeList(const Vesk::IParser::RangeList& ranges);
    std::shared_ptr<Vesk::Utility::IHighlighter> highlighter() const;
    QList<QModelIndex> highlightedModelIndexList() const;
    Vesk::IParser::RangeList highlightedRangeList() const;
    QString getSelectedText() const;
    QString getDocumentTitle() const;
    QPair<int, int> getCurrentItemPosition() const;

    // --- panel wiring
    void addRelatedWidget(QObject* widget, Core::WidgetRole role) override;
    QItemSelectionModel* selectionModel() const override;
    void triggered(QAction* action) override;

    bool visibleSettingPane() const;
    void setVisibleSettingPane(bool visible);
    bool visibleFindPane() const;
    void setVisibleFindPane(bool visible);
    bool visibleTocPane() const;
    void setVisibleTocPane(bool visible);
    bool visibleRelatedBooksPane() const;
    void setVisibleRelatedBooksPane(bool visible);
    bool visibleTocBar() const;
    void setVisibleTocBar(bool visible);
    bool getVirtuaLoadItems() const { return loadItemsVirtual; }
    void setVirtualLoadItems(bool virtualLoading);
    bool getVisiblePageMark() const;
    void setVisiblePageMark(bool visible);
    // Brings the side panel in line with the four pane flags.
    void checkTocStackPanelVisibelity();
    // The selection as copied text: new mime data owned by the caller.
    QMimeData* getSelectedData();
    bool documentShortcutHandler(Vesk::Shortcut shortcut, bool checkOnly);
    static QMimeData* documentSelectedTextProvider(Core::SelectedTextArgs args);

    // --- showing a document
    void setDocument(DocumentPointer document, Vesk::Document::ItemUnit unit, FilterFunction filter = {});
    void setDocument(DocumentPointer document, QAbstractItemModel* toc, QAbstractProxyModel* tocList,
                     Vesk::Document::ItemUnit unit, FilterFunction filter = {});
    void setDocument(DocumentPointer document, QAbstractItemModel* toc, QAbstractProxyModel* tocList,
                     FilterFunction filter = {});
    void updateDocument(DocumentPointer document, Vesk::Document::ItemUnit unit, FilterFunction filter = {});
    void switchDocumentFormat();
    // Shows the book in the other of its two forms unless `format` is the
    // one shown.
    void showDocumentInFormat(Vesk::Document::DocumentFormat format);
    // Marks search hits on the pages of a PDF book: rectangles measured on
    // page images of `size`, by page number from 1.
    void showHighlightPdfDocument(const QMap<int, QList<QRect>>& hits, const QSize& size);
    // Marks where the words stand on a page (number from 1) of a PDF book.
    void showPdfWordHits(int pageNumber, const QStringList& words);
    // The sizes of the text part and the panel part.
    QList<int> getSplitterSizes() const;
    void setSplitterSizes(const QList<int>& sizes);
    bool setPage(std::shared_ptr<const Vesk::Document::IPage> page);
    // Hands the page under the view's reference point to the callback once
    // the text view answers; not at all when it reports no range.
    void getCurrentPage(std::function<void(std::shared_ptr<Vesk::Document::IPage>)> callback);

    // --- tab page
    bool isEqualTabId(const QString& id) const override;
    QString getTabId() const override;
    bool initTab(const QString& id) override;
    QAbstractItemModel* model() const override;
    void scrollTo(const QModelIndex& index, int offset, QAbstractItemView::ScrollHint hint) override;

    // What the page holds now; for the views that embed it.
    Core::ILazyTextView* lazyTextView() const { return textView; }
    PDFWindowBase* pdfView() const;
    int currentFormat() const { return place.format(); }
    Vesk::Document::ItemUnit currentItemUnit() const { return place.itemUnit(); }
    QAbstractItemModel* tableOfContents() const { return tocModel; }
    QString currentPageText() const { return place.pageText(); }
    QString currentSectionTitle() const { return place.sectionTitle(); }
    int currentSectionIndex() const { return place.sectionIndex(); }
    int currentVolumeIndex() const { return place.volumeIndex(); }
    QStringList downloadedVolumeIds() const { return place.volumeIds(); }
    std::shared_ptr<Vesk::IParser> documentParser() const { return parser; }
    // A plain text whose hits the book's text marks in every row, as search
    // hits; empty marks nothing.
    void setHighlightText(const QString& text);
    DocumentWidget* linkedDocumentWidget() const;

signals:
    void pageChanged(int page);
    void SectionChanged(int section, int pageCount);
    void VolumeChanged(int volume);
    void DocumentChanged(const Vesk::Document::IDocument* document);
    void syncTree(const QModelIndex& index);
    void changeTocNode(QAbstractItemModel* toc, QAbstractProxyModel* tocList,
                       std::function<void(QString)> filterFun);
    void changePageMarkModel(QAbstractItemModel* pageMark, QAbstractProxyModel* pageMarkList);
    void changeResearchModel(QAbstractListModel* research);
    void tocNodeActivated(const QModelIndex& index);
    void initRelatedWidget();

public slots:
    void closeDocument();
    void onPageChanged(int page);
    void documentScrollTo(std::shared_ptr<const Vesk::Document::IDocument> document,
                          const QModelIndex& index);
    void onDocumentScrollToRange(std::shared_ptr<const Vesk::Document::IRange> range);
    int scrollToMainItem(int mainItem, int offset);
    int scrollToMainItem(int mainItem);
    std::shared_ptr<const Vesk::Document::IDocument> getDocument(const Vesk::Document::ITocNode* node);
    std::shared_ptr<const Vesk::Document::IDocument> getDocument();
    void onPageReturnPressed();
    void initialSectionBox();
    void onSectionChanged(int index);
    void onPageDown();
    void onPageUp();
    std::shared_ptr<Vesk::Document::IRange> selectionRange();
    void updateViewByRange(std::shared_ptr<const Vesk::Document::IRange> range);
    void onAddNoteClicked();
    void onFindSimilarTextClicked();
    void onGoToShelvraClicked();
    void selectResearch(std::shared_ptr<const Vesk::Document::IResearch> research, bool scrollTo);
    void selectResearch(std::shared_ptr<const Vesk::Document::IResearch> research);
    void initialVolumBox(int currentIndex);
    void initialVolumBox();
    void updateControls(int value);
    void onZoomValueChanged(float nValue);
    void onSyncTree();
    void onSyncTree(std::shared_ptr<const Vesk::Document::IRange> range);
    void onUserEvent(QVariant data);
    void onVolumeChanged(int index);
    void onDocumentChanged(const Vesk::Document::IDocument* document);
    void setDynamicText();
    void fitSidePaneWidth();
    void onShowFootnote(bool footnoteStatus);
    void onShowDiacritics(bool diacriticsStatus);
    void onShowPageBreak(bool pageBreak);
    void onShowCaret(bool showCaret);
    void onShowEndofLine(bool endOfline);
    void onZoomFactorChange(double factor);
    void onBackColor(QString color);
    void onNextRelationClicked();
    void onPreviousRelationClicked();
    void onRelationViewState(bool state);
    void onRelationClose();
    void onStyleChanged(QString cssStyleList);
    void onStyleIndexChanged(int index);
    void onUpdateSettings();
    void onShowBibliography();
    void setShowFootnote(bool show);
    void setShowDiacritics(bool show);
    void setShowPageBreak(bool show);
    void setShowCaret(bool show);
    void setShowEndofLine(bool show);
    void setHideFootnoteLink(bool footnoteLinkStatus);
    void scrollToRange(std::shared_ptr<const Vesk::Document::IRange> range,
                       QAbstractItemView::ScrollHint hint);
    void scrollToRange(std::shared_ptr<const Vesk::Document::IRange> range);
    void setSelectionRange(std::shared_ptr<const Vesk::Document::IRange> range);
    void setStyleChanged(QString style);
    void setZoomFactor(double factor);
    void setBackColor(QString color);
    void onSearchTextInCurrentDocument(QString text);
    void onPlayClicked();
    void onPlayerPositionChanged(qint64 position);
    void onPlayerNextClicked();
    void onPlayerPrevClicked();
    void onBookMarkClicked(bool checked);
    void onPageBookMarkChanged(QString page);
    void onBeforeREmovePageMark(const QModelIndex& parent, int first, int last);
    void onResearchItemActivated(int row);
    void initPageMarks();
    void onAddedPageMark(QString documentId);
    void onRemovedPageMark(QString documentId, bool init);
    void onEditResearchNote(QString docId, QString noteResearchId);

public:
    // Rebuilds the book when the number of its downloaded volumes changed.
    void reloadDocument();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateVolumeControl();

private:
    friend class ItemClicks;
    friend class PageMarks;
    friend class RelatedBooks;
    friend class BookAudio;
    friend class DocumentLoader;
    friend class SelectionActions;
    friend VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const DocumentWidget& page);
    friend VESK_EXPORT QDataStream& operator>>(QDataStream& stream, DocumentWidget& page);

    bool setItemOffset(std::shared_ptr<const Vesk::Document::IDocItem> item, int offset, int);
    DocumentWidget* openRelatedDocument(const QString& seriesId, int volume);
    void navigateRelatedDocument(const QString& seriesId, int volume, int section, int page, QString linkId);
    void updateResearchModel();
    void resetWindowTitle();
    void updateLazyTextViewCss();
    void initialSettingsPanel();
    void initialDocumentSound();
    void initRelatedBooks();
    void addColorTag(const QColor& color);
    void clearSelection();

    Ui::DocumentForm* ui = nullptr;
    Core::ILazyTextView* textView = nullptr;
    std::shared_ptr<Vesk::IParser> parser;
    Vesk::Document::Model* docModel = nullptr;
    QAbstractItemModel* tocModel = nullptr;
    Vesk::TreeToListProxyModel* tocListModel = nullptr;
    bool loadItemsVirtual = true;
    QTimer* scrollTimer = nullptr;

    // The page's work by concern. The place and the guard are held by
    // value; the others are children of the page, made before the form's
    // panes are first handed in.
    DocumentPlace place;
    PageGuard guard{this};
    std::unique_ptr<SeriesVolumes> volumes;
    std::unique_ptr<DocumentLoader> loader;
    DocumentPanels* panels = nullptr;
    PlaceControls* controls = nullptr;
    PdfPage* pdf = nullptr;
    DisplaySettings* display = nullptr;
    ReadingCommands* commands = nullptr;
    ItemClicks* clicks = nullptr;
    PositionCounter* positions = nullptr;
    PageMarks* marks = nullptr;
    RelatedBooks* related = nullptr;
    BookAudio* audio = nullptr;
    ZoomInput* zoom = nullptr;
};

VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const DocumentWidget& page);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, DocumentWidget& page);

} // namespace Vesk::UI::Document

// The filter function of a table of contents travels with changeTocNode.
Q_DECLARE_METATYPE(std::function<void(QString)>)
