#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/WidgetRole.h"

#include <QDataStream>
#include <QLabel>
#include <QPointer>
#include <QSet>

class QAbstractButton;
class QSplitter;
class QStackedWidget;

namespace Ui {
class Container;
}

namespace Vesk::UI::Core {

class IRelation;

// Holder of a panel's controls. Its buddy is the panel's content widget; each
// named child is announced to a relation-aware buddy with the role read from
// the start of its object name, and the buddy is announced back to each
// relation-aware child. Nested containers and the corner containers of a tab
// widget inside it take the same buddy. With a splitter or a stacked widget
// as buddy, its buttons switch the second pane or the pages instead.
class VESK_EXPORT ContainerWidget : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool acceptParentBuddy READ getAcceptParentBuddy WRITE setAcceptParentBuddy
                   DESIGNABLE true STORED true)
public:
    Q_INVOKABLE explicit ContainerWidget(QWidget* parent = nullptr);
    ~ContainerWidget() override;

    void setBuddy(QWidget* buddy);
    QWidget* buddy() const { return m_buddy; }
    void setSplitter(QSplitter* splitter);
    void setStackedWidget(QStackedWidget* stackedWidget);
    bool getAcceptParentBuddy() const { return m_acceptParentBuddy; }

public slots:
    void childNameChanged(const QString& childName);
    void onChangeBtnState(bool checked);
    void onStackCurrentChange(int index);
    void setAcceptParentBuddy(bool accept);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    QSize sizeHint() const override;
    QList<QAbstractButton*> getButtonts() const;
    void addRelatedWidget(QObject* object, WidgetRole role);
    IRelation* relation() const;
    void forget(QObject* object);

    // Children named while no relation-aware buddy was set; also the source
    // of the switch buttons. Destroyed and removed children are forgotten.
    QSet<QObject*> m_pendingChildren;
    QPointer<QWidget> m_buddy;
    QPointer<QSplitter> m_splitter;
    QPointer<QStackedWidget> m_stackedWidget;
    // The splitter pane the buttons follow.
    QPointer<QWidget> m_watchedPane;
    Ui::Container* m_form;
    bool m_acceptParentBuddy = true;
};

// A container keeps no state of its own.
VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const ContainerWidget& container);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, ContainerWidget& container);

} // namespace Vesk::UI::Core
