#include "pdfviewer/plugin/interface/Model.h"

#include <QStandardItemModel>

#include <cmath>

namespace Model {

namespace {

thread_local const std::atomic_bool* t_cancellation = nullptr;

} // namespace

qreal renderBudgetScale(qreal pixels)
{
    if (!(pixels > qreal(MaximumRenderPixels)))
        return 1.0;
    // A little under the exact root, so that the lowered render is within
    // the budget whatever the rounding.
    return std::sqrt(qreal(MaximumRenderPixels) / pixels) * 0.999;
}

Cancellation::Cancellation(const std::atomic_bool* flag) : m_previous(t_cancellation)
{
    t_cancellation = flag;
}

Cancellation::~Cancellation()
{
    t_cancellation = m_previous;
}

bool Cancellation::requested()
{
    return t_cancellation && t_cancellation->load();
}

Annotation::~Annotation() = default;
FormField::~FormField() = default;

Page::~Page() = default;
QList<Link*> Page::links() const
{
    return {};
}
QString Page::text(const QRectF&) const
{
    return {};
}
QList<QRectF> Page::search(const QString&, bool) const
{
    return {};
}
QList<Annotation*> Page::annotations() const
{
    return {};
}
bool Page::canAddAndRemoveAnnotations() const
{
    return false;
}
Annotation* Page::addTextAnnotation(const QRectF&, const QColor&)
{
    return nullptr;
}
Annotation* Page::addHighlightAnnotation(const QRectF&, const QColor&)
{
    return nullptr;
}
// A page that cannot add or remove annotations (canAddAndRemoveAnnotations
// answers false) is never asked to remove one.
void Page::removeAnnotation(Annotation*) {}
QList<FormField*> Page::formFields() const
{
    return {};
}

Document::~Document() = default;
bool Document::isLocked() const
{
    return false;
}
bool Document::unlock(const QString&)
{
    return false;
}
QStringList Document::saveFilter() const
{
    return {};
}
bool Document::canSave() const
{
    return false;
}
bool Document::save(const QString&, bool) const
{
    return false;
}
bool Document::hasOptionalCapability() const
{
    return false;
}
// Paper colour is an optional capability; a model without it renders on
// white and the viewer does not offer the choice.
void Document::setPaperColor(const QColor&) {}
void Document::loadOutline(QStandardItemModel* outlineModel) const
{
    outlineModel->clear();
}
void Document::loadProperties(QStandardItemModel* propertiesModel) const
{
    propertiesModel->clear();
}
void Document::loadFonts(QStandardItemModel* fontsModel) const
{
    fontsModel->clear();
}

} // namespace Model

SettingsWidget::SettingsWidget(QWidget* parent) : QWidget(parent) {}
SettingsWidget::~SettingsWidget() = default;
