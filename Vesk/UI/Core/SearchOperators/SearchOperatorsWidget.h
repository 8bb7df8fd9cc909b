#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace Vesk::UI::Core {

// The operators of the query syntax, a row each: the symbol (a click inserts
// it into the target at its cursor), a title, an example (a click puts it in
// place of the target's text) and a description link. Lives in the search
// line's operators menu, which it closes after a link is used.
class VESK_EXPORT SearchOperatorsWidget : public QWidget
{
    Q_OBJECT
public:
    struct Operator
    {
        QString key;
        QString symbol;
        QString title;
        QString example;
        QString description;
    };

    explicit SearchOperatorsWidget(QWidget* parent = nullptr);

    void setTarget(QLineEdit* target) { m_target = target; }
    QLineEdit* target() const { return m_target; }
    const QVector<Operator>& operators() const { return m_operators; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void symbolLinkActivated(const QString& link);
    void exampleLinkActivated(const QString& link);
    void descriptionLinkActivated(const QString& link);

private:
    int rowOf(const QString& link) const;
    void closePopup();

    QPointer<QWidget> m_popup;
    QPointer<QLineEdit> m_target;
    QVector<Operator> m_operators;
    QVector<QLabel*> m_descriptionLabels;
};

} // namespace Vesk::UI::Core
