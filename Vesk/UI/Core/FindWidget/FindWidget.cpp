#include "Vesk/UI/Core/FindWidget/FindWidget.h"

namespace Vesk::UI::Core {

FindWidget::FindWidget(QWidget* parent) : QWidget(parent) {}

FindWidget::~FindWidget() = default;

void FindWidget::setDocument(std::shared_ptr<const Vesk::Document::IDocument> document)
{
    m_document = std::move(document);
}

void FindWidget::doFind(const QString& text)
{
    if (!text.trimmed().isEmpty())
        m_text = text.trimmed();
}

} // namespace Vesk::UI::Core
