// Whether a form's pages are made where they go.
#pragma once

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QStackedWidget>
#include <QStringList>

#include <functional>

namespace Vesk::Testing {

// The pages of stacked widgets and the contents of scroll areas that `build`
// handed to their container already holding widgets (each such one is
// restyled whole, under the application's style sheet, as it is handed
// over); `handed` counts them all.
inline QStringList pagesFilledWhenHandedOver(const std::function<void()>& build, int* handed = nullptr)
{
    struct Watch : QObject
    {
        QStringList filled;
        int handed = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::ChildAdded)
                return false;
            auto* area = qobject_cast<QAbstractScrollArea*>(watched->parent());
            if (qobject_cast<QStackedWidget*>(watched) || (area && area->viewport() == watched)) {
                QObject* page = static_cast<QChildEvent*>(event)->child();
                if (!page->isWidgetType())
                    return false;
                ++handed;
                if (!page->children().isEmpty())
                    filled << page->objectName();
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    build();
    qApp->removeEventFilter(&watch);
    if (handed)
        *handed = watch.handed;
    return watch.filled;
}

} // namespace Vesk::Testing
