#pragma once

#include "Vesk/UI/Core/Container/ContainerWidget.h"

#include <QDataStream>

namespace Vesk::UI::Document {
class DocumentWidget;
}

// One book tab of the "View" page: the book page, made for the tab widget
// from its template.
class BookTab : public Vesk::UI::Core::ContainerWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit BookTab(QWidget* parent = nullptr);
    ~BookTab() override;

    Vesk::UI::Document::DocumentWidget* documentWidget() const { return m_page; }

private:
    Vesk::UI::Document::DocumentWidget* m_page = nullptr;
};

// The tab's state is its book page's.
QDataStream& operator<<(QDataStream& stream, const BookTab& tab);
QDataStream& operator>>(QDataStream& stream, BookTab& tab);
