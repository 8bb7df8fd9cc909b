/*
 * Puts a DictionaryWidget into a frame window and hands out light handles on it. search() keeps
 * one static handle: it creates the window when none is left, then sets modality, text and
 * visibility in that order, and returns a copy that points to the same window.
 */
#include "Vesk/UI/Dictionary/Dictionary/DictionaryModal.h"

#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Dictionary/Dictionary/DictionaryWidget.h"

namespace Vesk::UI::Dictionary {

namespace {
constexpr int kWidth = 530;
constexpr int kHeight = 370;
} // namespace

DictionaryModal& DictionaryModal::operator=(const DictionaryModal& other)
{
    m_frame = other.m_frame;
    m_page = other.m_page;
    return *this;
}

DictionaryModal& DictionaryModal::operator=(DictionaryModal&& other)
{
    // A move copies as well: `other` goes on pointing at the window.
    m_frame = other.m_frame;
    m_page = other.m_page;
    return *this;
}

void DictionaryModal::create(QWidget* parent)
{
    // A QPointer turns null when its object is deleted, so a handle whose window is gone gets past
    // this test and builds a new one.
    if (m_frame && m_page)
        return;
    auto* page = new DictionaryWidget(parent);
    Core::Frame* frame = Core::Frame::create(page, parent);
    // The frame's caption follows the page's title.
    frame->resize(kWidth, kHeight);
    frame->setMinimizedButtonVisibility(false);
    m_frame = frame;
    m_page = page;
}

void DictionaryModal::setModal(bool modal) const
{
    if (m_frame)
        m_frame->setModal(modal);
}

void DictionaryModal::show() const
{
    if (!m_frame)
        return;
    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
}

void DictionaryModal::setSearchText(const QString& text) const
{
    if (m_page && !text.isEmpty())
        m_page->setSearchText(text);
}

DictionaryModal DictionaryModal::search(QWidget* parent, const QString& text, bool modal)
{
    static DictionaryModal shared;
    if (!shared.m_frame || !shared.m_page) {
        shared = DictionaryModal();
        shared.create(parent);
    }
    shared.setModal(modal);
    // Comes before show(): a page still hidden keeps the text and looks it up from its showEvent.
    shared.setSearchText(text);
    shared.show();
    return shared;
}

} // namespace Vesk::UI::Dictionary
