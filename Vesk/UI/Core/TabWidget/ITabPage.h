#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QAbstractItemView>
#include <QString>

class QAbstractItemModel;
class QModelIndex;

namespace Vesk::UI::Core {

// The property under which a page restored from the last run holds the
// title its tab was saved with, before its initTab: the one name of a book
// the library no longer knows.
constexpr const char* kSavedTabTitle = "savedTabTitle";

// A page that a tab widget shows: it shows one thing named by a string id
// and can be made to show an id. The tab widget reaches it from the page
// widget by dynamic_cast; derive from the widget class first.
class VESK_EXPORT ITabPage
{
public:
    ITabPage() = default;
    ITabPage(const ITabPage&) = default;
    ITabPage& operator=(const ITabPage&) = default;
    virtual ~ITabPage();

    // True when the page shows this id.
    virtual bool isEqualTabId(const QString& id) const;
    // The id shown now; empty while the page shows nothing yet.
    virtual QString getTabId() const = 0;
    // Shows the id; false when the page cannot. Called again with the id
    // already shown, which must succeed cheaply and change nothing.
    virtual bool initTab(const QString& id) = 0;
    virtual QAbstractItemModel* model() const = 0;
    virtual void scrollTo(const QModelIndex& index, int, QAbstractItemView::ScrollHint hint) = 0;
};

} // namespace Vesk::UI::Core

Q_DECLARE_INTERFACE(Vesk::UI::Core::ITabPage, "ITabPage")
