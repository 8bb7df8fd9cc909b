#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QPointer>
#include <QWidget>

namespace Vesk::UI::Core {

// The button of commands on the selected text of a panel's content. It
// stands hidden in the panel and takes the content of the container it
// stands in as the widget it works on once the container is shown. The
// text menu itself comes with the text context menu.
class VESK_EXPORT MenuWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(
        bool VisibleSearchInCurrentText READ visibleSearchInCurrentText WRITE setVisibleSearchInCurrentText)
    Q_PROPERTY(bool VisibleNote READ visibleNote WRITE setVisibleNote)
public:
    explicit MenuWidget(QWidget* parent = nullptr);
    ~MenuWidget() override;

    bool visibleSearchInCurrentText() const { return m_searchInCurrentText; }
    void setVisibleSearchInCurrentText(bool visible) { m_searchInCurrentText = visible; }
    bool visibleNote() const { return m_note; }
    void setVisibleNote(bool visible) { m_note = visible; }
    // The content it works on; null until its container was shown with one.
    QWidget* buddyWidget() const { return m_buddy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeBuddy();

    bool m_searchInCurrentText = true;
    bool m_note = true;
    QPointer<QWidget> m_buddy;
};

} // namespace Vesk::UI::Core
