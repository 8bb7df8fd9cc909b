#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include <QPointer>
#include <QWidget>

namespace Vesk::UI::Core {

class FramedMainWindow;

// A frameless, translucent top-level window that carries a framed main
// window. The framed main window registers itself through the relation
// interface; from then on it answers for this window's caption and border
// (dragging, resizing, maximizing, active look) and shows its title.
class VESK_EXPORT FrameWrapper : public QWidget, public IRelation
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation)
public:
    explicit FrameWrapper(QWidget* parent = nullptr);
    ~FrameWrapper() override;

    void addRelatedWidget(QObject* widget, WidgetRole role) override;
    FramedMainWindow* framedMainWindow() const { return m_framedMainWindow; }

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private:
    QPointer<FramedMainWindow> m_framedMainWindow;
};

} // namespace Vesk::UI::Core
