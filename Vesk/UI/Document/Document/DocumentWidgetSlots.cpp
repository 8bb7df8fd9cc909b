// The book page's slots and calls that hand their work to the helper of
// their concern, grouped by helper; the page itself is built, and keeps its
// own state, in DocumentWidget.cpp.
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include "Vesk/UI/Document/Document/BookAudio.h"
#include "Vesk/UI/Document/Document/DisplaySettings.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/ItemClicks.h"
#include "Vesk/UI/Document/Document/PageMarks.h"
#include "Vesk/UI/Document/Document/PdfPage.h"
#include "Vesk/UI/Document/Document/PlaceControls.h"
#include "Vesk/UI/Document/Document/ReadingCommands.h"
#include "Vesk/UI/Document/Document/RelatedBooks.h"

#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/IResearch.h"

#include <QLineEdit>
#include <QMimeData>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;

// --- the reading commands

void DocumentWidget::onSearchTextInCurrentDocument(QString text)
{
    // The slots of this group pass their arguments on unchanged and test nothing themselves, so
    // commands must exist before any of them is called.
    commands->onSearchTextInCurrentDocument(text);
}

void DocumentWidget::onShowBibliography()
{
    commands->onShowBibliography();
}

QMimeData* DocumentWidget::getSelectedData()
{
    return commands->getSelectedData();
}

void DocumentWidget::updateResearchModel()
{
    commands->updateResearchModel();
}

void DocumentWidget::onResearchItemActivated(int row)
{
    commands->onResearchItemActivated(row);
}

DocumentWidget* DocumentWidget::openRelatedDocument(const QString& seriesId, int volume)
{
    return commands->openRelatedDocument(seriesId, volume);
}

// ItemClicks calls this for a link into a related book. The three numbers are read from text
// there, so a missing or unreadable volume, section or page arrives as 0.
void DocumentWidget::navigateRelatedDocument(const QString& seriesId, int volume, int section, int page,
                                             QString linkId)
{
    commands->navigateRelatedDocument(seriesId, volume, section, page, linkId);
}

void DocumentWidget::updateViewByRange(std::shared_ptr<const Doc::IRange> range)
{
    commands->updateViewByRange(range);
}

void DocumentWidget::selectResearch(std::shared_ptr<const Doc::IResearch> research, bool scroll)
{
    commands->selectResearch(research, scroll);
}

// The short form never scrolls: it fixes scroll to false and goes through the two-argument
// overload, so both forms end in the same call on commands.
void DocumentWidget::selectResearch(std::shared_ptr<const Doc::IResearch> research)
{
    selectResearch(std::move(research), false);
}

void DocumentWidget::onRelationViewState(bool state)
{
    commands->onRelationViewState(state);
}

void DocumentWidget::onRelationClose()
{
    commands->onRelationClose();
}

// --- volumes, sections and pages

void DocumentWidget::initialVolumBox(int currentIndex)
{
    controls->initialVolumBox(currentIndex);
}

// Starts at index 0, the same as calling the other overload with 0.
void DocumentWidget::initialVolumBox()
{
    initialVolumBox(0);
}

void DocumentWidget::initialSectionBox()
{
    controls->initialSectionBox();
}

void DocumentWidget::onSectionChanged(int index)
{
    controls->onSectionChanged(index);
}

void DocumentWidget::onPageReturnPressed()
{
    // The flag tells enterPage whether Return was pressed in the page box itself. A direct call
    // has no sender, so it gives false. The test of edit matters as well: with no box and no
    // sender, the bare comparison would match null with null and give true.
    QLineEdit* edit = panels->widgets().pageEdit;
    controls->enterPage(edit && sender() == edit);
}

// The page is handed to the callback instead of being returned, so code that needs it belongs
// inside the callback and not after this call.
void DocumentWidget::getCurrentPage(std::function<void(std::shared_ptr<Doc::IPage>)> callback)
{
    controls->getCurrentPage(std::move(callback));
}

// The number is dropped: updateControls in the helper takes no argument, so the result cannot
// depend on what the caller passes.
void DocumentWidget::updateControls(int)
{
    controls->updateControls();
}

void DocumentWidget::updateVolumeControl()
{
    controls->updateVolumeControl();
}

void DocumentWidget::onPageDown()
{
    // The flag is the direction: true turns the page down, false, as in onPageUp, turns it up.
    controls->turnPage(true);
}

void DocumentWidget::onPageUp()
{
    controls->turnPage(false);
}

// --- clicks on the text

// Kept among the page's slots, but nothing connects it and no control reaches
// it: a new document comes through DocumentLoader, which redoes the page for it.
void DocumentWidget::onDocumentChanged(const Doc::IDocument*) {}

// Events go to ItemClicks::dispatch, which drops empty events and runs the matching handler under
// a PageGuard.
void DocumentWidget::onUserEvent(QVariant data)
{
    clicks->dispatch(data);
}

// --- the PDF page

void DocumentWidget::showHighlightPdfDocument(const QMap<int, QList<QRect>>& hits, const QSize& size)
{
    pdf->markHits(hits, size);
}

void DocumentWidget::showPdfWordHits(int pageNumber, const QStringList& words)
{
    pdf->markWords(pageNumber, words);
}

// --- display settings

void DocumentWidget::onShowFootnote(bool show)
{
    // This slot is passed on whole, as are onStyleIndexChanged and onShowPageBreak. The other "on"
    // slots for a single setting are put together here from a set call and a publish call.
    display->onShowFootnote(show);
}

void DocumentWidget::setShowFootnote(bool show)
{
    display->setShowFootnote(show);
}

// From here on most settings come as a pair. The "on" slot stores the value and then publishes it,
// while its "set" partner only stores it. Use the "set" form to apply a value without publishing
// it. Publishing has to come second, since the new value must be stored before it can go out.
void DocumentWidget::onShowDiacritics(bool show)
{
    display->setShowDiacritics(show);
    display->publish();
}

void DocumentWidget::setShowDiacritics(bool show)
{
    display->setShowDiacritics(show);
}

void DocumentWidget::onShowEndofLine(bool show)
{
    display->setShowEndOfLine(show);
    display->publish();
}

void DocumentWidget::setShowEndofLine(bool show)
{
    display->setShowEndOfLine(show);
}

void DocumentWidget::onShowCaret(bool show)
{
    display->setShowCaret(show);
    display->publish();
}

void DocumentWidget::setShowCaret(bool show)
{
    display->setShowCaret(show);
}

// A new way of changing the zoom should end here and not in setZoomFactor, which leaves out the
// publishing step.
void DocumentWidget::onZoomFactorChange(double factor)
{
    display->setZoomFactor(factor);
    display->publish();
}

void DocumentWidget::setZoomFactor(double factor)
{
    display->setZoomFactor(factor);
}

void DocumentWidget::onBackColor(QString color)
{
    display->setBackColor(color);
    display->publish();
}

void DocumentWidget::setBackColor(QString color)
{
    display->setBackColor(color);
}

void DocumentWidget::onStyleChanged(QString style)
{
    display->setStyle(style);
    display->publish();
}

void DocumentWidget::setStyleChanged(QString style)
{
    display->setStyle(style);
}

void DocumentWidget::onStyleIndexChanged(int index)
{
    display->onStyleIndexChanged(index);
}

void DocumentWidget::onUpdateSettings()
{
    // The panel is filled again only when takeOver() returns true; otherwise its controls stay as
    // they are.
    if (display->takeOver())
        initialSettingsPanel();
}

// Can be called on its own as well as from onUpdateSettings. The background colour is applied
// first, then the controls handed out by panels are filled from the display settings.
void DocumentWidget::initialSettingsPanel()
{
    display->applyBackColor();
    display->fillPanel(panels->widgets());
}

void DocumentWidget::updateLazyTextViewCss()
{
    display->updateLazyTextViewCss();
}

void DocumentWidget::setHideFootnoteLink(bool)
{
    display->setHideFootnoteLink();
}

void DocumentWidget::setShowPageBreak(bool show)
{
    display->setShowPageBreak(show);
}

void DocumentWidget::onShowPageBreak(bool pageBreak)
{
    display->onShowPageBreak(pageBreak);
}

// --- the related-book pane

void DocumentWidget::initRelatedBooks()
{
    // Every related book starts chosen: its links show in the text.
    related->init(commands->hasRelatedBooks());
}

void DocumentWidget::onNextRelationClicked()
{
    // The step is scheduled through related and not carried out in this slot, so code after the
    // call must not expect the next relation to be in place. True steps forward, false, as in
    // onPreviousRelationClicked, steps back.
    related->scheduleStep(true);
}

void DocumentWidget::onPreviousRelationClicked()
{
    related->scheduleStep(false);
}

// --- the book read aloud

void DocumentWidget::initialDocumentSound()
{
    // Without an audio helper there is nothing to prepare and the call has no effect. The player
    // slots that follow do not test for it, so they may be connected only when the helper exists.
    if (audio)
        audio->prepare();
}

void DocumentWidget::onPlayClicked()
{
    audio->play();
}

void DocumentWidget::onPlayerPositionChanged(qint64 position)
{
    audio->followPosition(position);
}

void DocumentWidget::onPlayerNextClicked()
{
    audio->stepSound(true);
}

void DocumentWidget::onPlayerPrevClicked()
{
    audio->stepSound(false);
}

// --- notes on the selection

void DocumentWidget::clearSelection()
{
    commands->clearSelection();
}

void DocumentWidget::addColorTag(const QColor& color)
{
    commands->addColorTag(color);
}

void DocumentWidget::onAddNoteClicked()
{
    commands->addNote();
}

// Also reached from a click on a note in the text: ItemClicks::clickNoteResearch passes the open
// document's id and the note's id.
void DocumentWidget::onEditResearchNote(QString docId, QString noteResearchId)
{
    commands->editResearchNote(docId, noteResearchId);
}

void DocumentWidget::onFindSimilarTextClicked()
{
    commands->findSimilarText();
}

void DocumentWidget::onGoToShelvraClicked()
{
    commands->goToOnlineLibrary();
}

// --- page marks

void DocumentWidget::onBookMarkClicked(bool checked)
{
    marks->onBookMarkClicked(checked);
}

void DocumentWidget::onPageBookMarkChanged(QString page)
{
    // A page shown while there is no marks helper is passed over, and initPageMarks follows the
    // same rule. The remaining mark slots need the helper to exist.
    if (marks)
        marks->onPageShown(page);
}

void DocumentWidget::onBeforeREmovePageMark(const QModelIndex& parent, int first, int last)
{
    marks->onBeforeRemove(parent, first, last);
}

void DocumentWidget::initPageMarks()
{
    if (marks)
        marks->initPageMarks();
}

void DocumentWidget::onAddedPageMark(QString documentId)
{
    marks->onAdded(documentId);
}

void DocumentWidget::onRemovedPageMark(QString documentId, bool init)
{
    marks->onRemoved(documentId, init);
}

// Kept among the page's slots, but nothing connects it and no control reaches
// it: the zoom slider, the keys and the view's own zoom all arrive through
// onZoomFactorChange (wired by DocumentPanels), which does the work.
void DocumentWidget::onZoomValueChanged(float) {}

} // namespace Vesk::UI::Document
