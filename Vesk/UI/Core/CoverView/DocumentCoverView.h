#pragma once

#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"

#include <QPointer>

#include <memory>

class QAbstractListModel;
class QGraphicsScene;
class QLabel;
class QPushButton;

namespace Vesk::UI::Core {

class ExtGraphicView;
class ZoomWidget;

// A dialog that shows the pictures of a list model one at a time: the
// decoration role is the picture, the display role its title. Next and
// previous walk the rows; the zoom control sets the picture's scale in
// 10 % steps, and Ctrl with the wheel steps it about the mouse.
class VESK_EXPORT DocumentCoverView : public FrameWidget
{
    Q_OBJECT
public:
    explicit DocumentCoverView(QWidget* parent = nullptr);
    ~DocumentCoverView() override;

    // Shows the row at 100 %; null drops the model and disables stepping.
    // The caller keeps the model alive.
    void setModel(QAbstractListModel* model, int row);
    QAbstractListModel* model() const { return m_model; }
    int currentRow() const { return m_row; }
    // Shows the row (a negative one: the current row) and runs the dialog
    // until it is closed.
    void showBookInfo(int row);

    ZoomWidget* zoomWidget() const { return m_zoom; }
    QLabel* descriptionLabel() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // An empty text hides the description strip.
    void setDescription(const QString& desc);
    // Loads the picture and title of a row; a row outside the model changes
    // nothing.
    void loadItemInformation(int index);
    void onNextItem();
    void onPreviousItem();

private:
    struct Form;

    void checkNavigationState(int row);
    void applyZoom(float factor);
    void zoomStep(bool in);

    std::unique_ptr<Form> ui;
    QPointer<QAbstractListModel> m_model;
    int m_row = -1;
    ZoomWidget* m_zoom = nullptr;
    QGraphicsScene* m_scene = nullptr;
    // Set while the wheel asks for a step, so the step keeps the point under
    // the mouse in place.
    bool m_wheelStep = false;
};

} // namespace Vesk::UI::Core
