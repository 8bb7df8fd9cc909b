#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

#include <memory>

class QGraphicsScene;

namespace Ui {
class ModernImageWidget;
}

namespace Vesk::UI::Core {

// One picture, shown either scaled into the widget (fit) or at its own size
// in a view the hand drags (exact).
class VESK_EXPORT ModernImageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ModernImageWidget(QWidget* parent = nullptr);
    ~ModernImageWidget() override;

    // Shows the picture of the file; a path with no file changes nothing.
    void setSource(const QString& path);
    QString getSource() const;
    void displayFit();
    void displayExact();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openAtCorner();

    std::unique_ptr<Ui::ModernImageWidget> ui;
    QGraphicsScene* m_scene;
    QString m_source;
    // A hidden view has no size to scroll by: the corner waits until it shows.
    bool m_cornerPending = false;
};

} // namespace Vesk::UI::Core
