#include "Vesk/UI/Document/Document/PositionCounter.h"

#include "Vesk/UI/Core/Count/CountWidget.h"

#include "core/document/IDocItem.h"
#include "core/document/IRange.h"
#include "core/document/Model.h"

namespace Vesk::UI::Document {

PositionCounter::PositionCounter(QObject* parent) : QObject(parent) {}

void PositionCounter::bind(Core::CountWidget* counter)
{
    m_counter = counter;
    if (!counter)
        return;
    counter->setFirstValueType(Core::CountWidget::currentItem);
    counter->setSelectionModel(&m_position);
}

void PositionCounter::setModel(Vesk::Document::Model* model)
{
    m_model = model;
    m_position.setModel(model);
    if (m_counter)
        m_counter->onCountChanged();
}

void PositionCounter::follow(const std::shared_ptr<const Vesk::Document::IRange>& range)
{
    if (!m_counter || !m_model || !range)
        return;
    // The container of the counter hands it the page's own selection after
    // the page bound it; the counter follows this one.
    m_counter->setSelectionModel(&m_position);
    const QModelIndex row = m_model->getDocItemIndex(range->getStartItem(), range->getStartOffset());
    if (row.isValid())
        m_position.setCurrentIndex(row, QItemSelectionModel::NoUpdate);
}

} // namespace Vesk::UI::Document
