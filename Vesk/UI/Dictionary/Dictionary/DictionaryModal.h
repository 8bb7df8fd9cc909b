#pragma once

#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Dictionary/Dictionary/DictionaryWidget.h"

#include <QPointer>
#include <QString>

namespace Vesk::UI::Dictionary {

// The dictionary page in a window of its own, for callers that look a word
// up without placing the page themselves. A small handle: copies share the
// window, which belongs to the parent given to create().
class VESK_EXPORT DictionaryModal
{
public:
    DictionaryModal() = default;
    DictionaryModal(const DictionaryModal&) = default;
    DictionaryModal(DictionaryModal&&) = default;
    DictionaryModal& operator=(const DictionaryModal&);
    DictionaryModal& operator=(DictionaryModal&&);
    ~DictionaryModal() = default;

    // Makes the window once; a handle that has one keeps it.
    void create(QWidget* parent);
    void setModal(bool modal) const;
    void show() const;
    // Looks the text up: at once when the window shows, else when it is
    // next shown. An empty text changes nothing.
    void setSearchText(const QString& text) const;

    Core::Frame* frame() const { return m_frame; }
    DictionaryWidget* page() const { return m_page; }

    // One window for the whole program, made on the first call: sets its
    // modality, looks the text up and shows it. A window lost with its
    // parent is made again under the parent of this call.
    static DictionaryModal search(QWidget* parent, const QString& text, bool modal);

private:
    QPointer<Core::Frame> m_frame;
    QPointer<DictionaryWidget> m_page;
};

} // namespace Vesk::UI::Dictionary
