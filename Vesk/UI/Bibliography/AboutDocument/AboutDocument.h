#pragma once

#include "platform/os/Export.h"
#include "Vesk/UI/Bibliography/About/AboutDatabase.h"

#include <QPointer>
#include <QString>

namespace Vesk {
class TreeModel;
}

namespace Vesk::UI::Document {
class DocumentWidget;
}

namespace Vesk::UI::Bibliography {

// Shows an about text in a book view: its Content rows as an in-memory
// document, its contents as a tree over the root entry. The tree's entries
// load their children from the text's database, which stays open for as
// long as the tree model lives. The previous model (`model`) goes later,
// and `model` becomes the new one, a child of `owner`.
VESK_EXPORT void showAboutText(Document::DocumentWidget* view, const AboutText& text,
                               QPointer<TreeModel>& model, QObject* owner);
// One line in place of a text, such as "No Data Exist This Time".
VESK_EXPORT void showAboutNotice(Document::DocumentWidget* view, const QString& notice,
                                 QPointer<TreeModel>& model);

} // namespace Vesk::UI::Bibliography
