#pragma once

#include "core/research/NoteColorModel.h"
#include "Vesk/UI/Core/Global.h"

#include <QColor>
#include <QWidget>

class QPushButton;

namespace Vesk::UI::Core {

// Six small colour buttons, the first six note colours; a click tags with
// that colour. Made to sit in a menu: its background lines up with the
// menu's icon column.
class VESK_EXPORT ColorTagWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ColorTagWidget(QWidget* parent = nullptr);
    ~ColorTagWidget() override;

    void changeEvent(QEvent* event) override;

signals:
    void colorClicked(QColor color);

private:
    void setDynamicText();

    Vesk::Research::Model::NoteColorModel colorModel;
    QWidget* widget_2 = nullptr;
    QPushButton* buttons[6] = {};
};

} // namespace Vesk::UI::Core
