#pragma once

#include "platform/os/Export.h"

#include <QDialog>
#include <QPointer>

class QAbstractListModel;
class QGraphicsScene;
class QLabel;
class QToolButton;

namespace Vesk::UI::Core {

class ExtGraphicView;

// A window that shows the pictures of a list model one at a time, with a
// description, previous/next buttons and Ctrl+wheel zoom. The model's
// display role is the picture's file.
class VESK_EXPORT DocumentCoverView : public QDialog
{
    Q_OBJECT
public:
    explicit DocumentCoverView(QWidget* parent = nullptr);
    ~DocumentCoverView() override;

    // Shows item `item` of the model at 100 percent; null forgets the item.
    void setModel(QAbstractListModel* model, int item);
    QAbstractListModel* model() const { return m_model; }
    int currentItem() const { return m_item; }
    // An empty text hides the description.
    void setDescription(const QString& text);
    // Shows item `item` (a negative one keeps the current) and runs the
    // window until it is closed.
    void showBookInfo(int item);

    double zoom() const { return m_zoom; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QLabel* descriptionLabel() const { return m_description; }

private:
    void load(int item);
    void updateNavigation();
    void setZoom(double zoom);

    QPointer<QAbstractListModel> m_model;
    int m_item = -1;
    double m_zoom = 1.0;
    ExtGraphicView* m_view = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QLabel* m_description = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
};

} // namespace Vesk::UI::Core
