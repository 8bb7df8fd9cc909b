/*
 * Wraps a single document widget in a container without margins, and makes the tab's saved state
 * that widget's state alone. The stream operators hand the page over and add nothing of their own,
 * so what one writes is exactly what the other expects to read.
 */
#include "apps/reader/BookTab.h"

#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include "platform/core/serialization/Serialization.h"

#include <QVBoxLayout>

namespace {
const Vesk::UI::Core::StaticInvoker registration([] {
    Vesk::UI::queueSerializableObjectRegistration<BookTab>();
});
}

BookTab::BookTab(QWidget* parent) : ContainerWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new Vesk::UI::Document::DocumentWidget(this);
    layout->addWidget(m_page);
    setBuddy(m_page);
}

BookTab::~BookTab() = default;

QDataStream& operator<<(QDataStream& stream, const BookTab& tab)
{
    if (tab.documentWidget())
        Vesk::Serialization::serialize(stream, *tab.documentWidget());
    return stream;
}

QDataStream& operator>>(QDataStream& stream, BookTab& tab)
{
    if (tab.documentWidget())
        Vesk::Serialization::deserialize(stream, *tab.documentWidget());
    return stream;
}
