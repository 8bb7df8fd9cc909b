#pragma once

#include <QItemSelectionModel>
#include <QObject>
#include <QPointer>

#include <memory>

namespace Vesk::Document {
class IRange;
class Model;
} // namespace Vesk::Document

namespace Vesk::UI::Core {
class CountWidget;
}

namespace Vesk::UI::Document {

// Keeps the position counter of the book tab on the row (paragraph or page)
// the reader has scrolled to: the counter follows a current row of its own,
// apart from the text view's item selection, so that counting never marks
// or moves anything in the view.
class PositionCounter : public QObject
{
    Q_OBJECT
public:
    explicit PositionCounter(QObject* parent);

    void bind(Core::CountWidget* counter);
    void setModel(Vesk::Document::Model* model);
    // The place the view now shows.
    void follow(const std::shared_ptr<const Vesk::Document::IRange>& range);
    QItemSelectionModel* position() { return &m_position; }

private:
    QPointer<Core::CountWidget> m_counter;
    QPointer<Vesk::Document::Model> m_model;
    QItemSelectionModel m_position;
};

} // namespace Vesk::UI::Document
