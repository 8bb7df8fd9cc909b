#include "Vesk/UI/Document/Document/DisplaySettings.h"

#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Document/Document/DocumentPlace.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/PageGuard.h"

#include "core/document/IPage.h"
#include "core/document/IParser.h"
#include "core/document/Model.h"

#include <QPointer>

namespace Vesk::UI::Document {

namespace Doc = Vesk::Document;

DisplaySettings::DisplaySettings(DocumentWidget& page, DocumentPlace& place, std::shared_ptr<IParser> parser)
    : QObject(&page), m_page(page), m_place(place), m_parser(std::move(parser))
{
    setVisiblePageMark(m_showPageMark);
}

Doc::ItemUnit DisplaySettings::chooseItemUnit(const Doc::ItemUnit* given)
{
    m_pageBreakFollowsSettings = given == nullptr;
    if (given)
        return *given;
    return m_settings.showPageBreak ? Doc::ItemUnit::Page : Doc::ItemUnit::Parag;
}

void DisplaySettings::layOutPages(bool pages)
{
    if (pages)
        m_parser->setFlags(ParserSettings::PageLayout);
    else
        m_parser->resetFlags(ParserSettings::PageLayout);
}

void DisplaySettings::setShowPageBreak(bool show)
{
    if (m_pageBreakFollowsSettings)
        m_settings.showPageBreak = show;
    layOutPages(show);
    if (auto* model = qobject_cast<Doc::Model*>(m_page.model())) {
        m_place.setItemUnit(show ? Doc::ItemUnit::Page : Doc::ItemUnit::Parag);
        model->setItemUnit(m_place.itemUnit(), Doc::StoryType::MainText, QString());
    }
}

void DisplaySettings::onShowPageBreak(bool show)
{
    setShowPageBreak(show);
    Core::DocumentSettingData::setGlobalDocumentSettingData(m_settings);
    // Once the view has laid its text out again, the page shown before
    // comes back; the range it reports is not needed.
    QPointer<DisplaySettings> self(this);
    Core::ILazyTextView* view = m_page.lazyTextView();
    view->rangeAt(QPoint(view->width() / 2, view->height() / 2), [self](DocumentPlace::RangePointer) {
        if (!self || !self->m_place.document())
            return;
        PageGuard().run(PageGuard::Report::Log, "The page shown cannot be read.", [&] {
            if (const auto page = self->m_place.pageShown())
                self->m_page.setPage(page);
        });
    });
}

void DisplaySettings::setHideFootnoteLink()
{
    if (m_parser)
        m_parser->setFlags(ParserSettings::HideFootnoteLinks);
}

void DisplaySettings::setVisiblePageMark(bool visible)
{
    m_showPageMark = visible;
    // Page marks are not kept yet: a mark's symbol beside the page number
    // would do nothing when clicked, so it is never drawn.
    if (m_parser)
        m_parser->setFlags(ParserSettings::HidePageMarkSymbols);
}

void DisplaySettings::updateLazyTextViewCss()
{
    Core::DocumentSettingData::setGlobalDocumentSettingData(m_settings);
    m_page.lazyTextView()->setWidgetCSS(QStringList{m_settings.style + m_backgroundCss});
}

} // namespace Vesk::UI::Document
