/*
 * Shows one volume of a series in a separate window and moves it to a given page. A call makes the
 * window if there is none, sets its modality, loads the volume and then shows it. The steps share
 * two guarded pointers that turn null when the window or its content is destroyed, so each step
 * checks them before use.
 */
#include "Vesk/UI/Document/FullDocument/FullDocumentDialog.h"

#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/ShortcutManager/ShortcutManager.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/PageGuard.h"
#include "Vesk/UI/Document/FullDocument/FullDocumentWidget.h"

#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/library/LibraryService.h"

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;

namespace {

// The id of the series' volume of that number; empty when it has none.
QString volumeDocumentId(const QString& seriesId, int volume)
{
    // If two volumes carry the same number, the first in the library's order wins.
    for (const auto& each : Vesk::Library::LibraryService::getInstance()->getDocumentsBySeries(seriesId))
        if (each->getSerialNo() == volume)
            return each->getId();
    return {};
}

} // namespace

void FullDocumentDialog::create(QWidget* parent, bool)
{
    // A window destroyed with its parent is made again.
    if (m_frame)
        return;
    auto* widget = new FullDocumentWidget(parent);
    Core::Frame* frame = Core::Frame::create(widget, parent);
    m_frame = frame;
    m_widget = widget;
    Vesk::ShortcutManager::getInstance()->initShortcuts(frame);
    // Signal to signal: a title change of the content is announced by the frame as its own.
    QObject::connect(widget, &QWidget::windowTitleChanged, frame, &QWidget::windowTitleChanged);
    frame->resize(800, 600);
    frame->setMinimizedButtonVisibility(false);
}

void FullDocumentDialog::setModal(bool modal) const
{
    if (m_frame)
        m_frame->setModal(modal);
}

void FullDocumentDialog::show() const
{
    if (m_frame)
        m_frame->show();
}

void FullDocumentDialog::changeDocument(const QString& seriesId, int volume, int section,
                                        const QString& page) const
{
    if (!m_widget)
        return;
    DocumentWidget* book = m_widget->document();
    PageGuard(book).run(PageGuard::Report::Warn,
                        QT_TRANSLATE_NOOP("vesk", "The book cannot be opened."), [&] {
        // A return from here on ends just this lambda. Up to setDocument the book shown before
        // stays; after it the new volume stays open, without the move to the page.
        const QString id = volumeDocumentId(seriesId, volume);
        if (id.isEmpty())
            return;
        const auto document = Doc::IDocumentFactory::instance()->createReusableDocument(id, Doc::DocumentFormat::Mbk);
        if (!document)
            return;
        book->setDocument(document, nullptr, nullptr, DocumentWidget::FilterFunction());
        // Section 5, when missing, is replaced by 6 and no further. The page is then looked up
        // under the title of the section found, so it is searched for in 6.
        auto found = document->getSectionByNo(section);
        if (!found)
            found = document->getSectionByNo(section + 1);
        if (!found)
            return;
        const auto shown = document->getPageByNo(found->getTitle(), page);
        if (!shown)
            return;
        // A page without ranges gives nothing to scroll to, so the view is left where it is.
        const auto ranges = shown->getRanges();
        if (!ranges.isEmpty())
            book->scrollToRange(ranges.first(), QAbstractItemView::EnsureVisible);
    });
}

FullDocumentDialog& FullDocumentDialog::instance()
{
    // Made on the first call and kept until the process ends. It holds guarded pointers alone, so
    // its destruction deletes no widget.
    static FullDocumentDialog dialog;
    return dialog;
}

void FullDocumentDialog::showDocument(QWidget* parent, const QString& seriesId, int volume, int section,
                                      const QString& page, bool unused, bool modal)
{
    // The order matters: without create there is no widget and changeDocument returns at once, and
    // modality has to be set before the window is shown to take effect.
    FullDocumentDialog& dialog = instance();
    dialog.create(parent, unused);
    dialog.setModal(modal);
    dialog.changeDocument(seriesId, volume, section, page);
    dialog.show();
}

} // namespace Vesk::UI::Document
