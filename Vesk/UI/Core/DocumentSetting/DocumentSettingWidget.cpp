#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"

namespace Vesk::UI::Core {

DocumentSettingWidget::DocumentSettingWidget(QWidget* parent) : QWidget(parent) {}

DocumentSettingWidget::~DocumentSettingWidget() = default;

ZoomWidget* DocumentSettingWidget::getZoomWidget() const
{
    return nullptr;
}

void DocumentSettingWidget::setPdfDocumentState(bool) const {}
void DocumentSettingWidget::setFootnoteCheckState(bool) {}
void DocumentSettingWidget::setDiacriticsCheckState(bool) {}
void DocumentSettingWidget::setEndOfLineCheckState(bool) {}
void DocumentSettingWidget::setShowCaretCheckState(bool) {}
void DocumentSettingWidget::setPageBreakesCheckState(bool) {}
void DocumentSettingWidget::setStyleIndex(int) {}
void DocumentSettingWidget::setDefaultColor(const QString&) {}
void DocumentSettingWidget::setDocumentLanguage(QLocale::Language) {}

} // namespace Vesk::UI::Core
