/*
 * Connects the text menu and the copy key to the selection of a book page. carryOut() finds the
 * page from the widget in the arguments and either returns data made from the selection or calls
 * the page's own command and returns null. provided() lists the actions that carryOut() has a case
 * for, so the two have to be changed together. The copy key takes a separate way, straight from
 * the page to the clipboard.
 */
#include "Vesk/UI/Document/Document/SelectionActions.h"

#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/PageGuard.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IRange.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QShortcut>

namespace Vesk::UI::Document {

using Report = PageGuard::Report;

QSet<Core::SelectionTypes::EnumAction> SelectionActions::provided()
{
    using A = Core::SelectionTypes;
    return {A::Copy,          A::CopyCheck,       A::AddNote, A::AddColorTag, A::FindSimilarText,
            A::GetShelvraUrl, A::SearchDictionary};
}

QMimeData* SelectionActions::carryOut(Core::SelectedTextArgs args)
{
    using A = Core::SelectionTypes;
    // Null when the widget is missing or is not a book page; each case below has to allow for
    // that.
    auto* page = qobject_cast<DocumentWidget*>(args.widget);
    QMimeData* answer = nullptr;
    PageGuard().run(
        Report::Log, QT_TRANSLATE_NOOP("vesk", "The selection of a book page cannot be read."), [&] {
            switch (args.action) {
            case A::Copy:
                // Copy gives an answer even without a page, unlike the cases that only call a
                // command.
                answer = page ? page->getSelectedData()
                              : Core::SelectedText::getMimeDataForText(QString(QLatin1String("")));
                break;
            case A::CopyCheck:
                if (page) {
                    // Asks only whether there is something to copy. The text set below is a mark
                    // for the caller, not the selection; a null answer means that there is no page
                    // or the selection is empty.
                    const auto range = page->textView->selectionRange();
                    if (range && !range->isEmpty()) {
                        answer = Core::SelectedText::getMimeDataForText(QString(QLatin1String("")));
                        answer->setText(QStringLiteral("Not Empty"));
                    }
                }
                break;
            case A::AddNote:
                if (page)
                    page->onAddNoteClicked();
                break;
            case A::AddColorTag:
                if (page)
                    page->addColorTag(args.color);
                break;
            case A::SearchDictionary: {
                QString selected;
                if (page) {
                    // The page hands over the data object, and only its text is needed here, so
                    // the pointer deletes it at the end of the block.
                    std::unique_ptr<QMimeData> data(page->getSelectedData());
                    if (data)
                        selected = data->text().simplified().left(200);
                }
                // Sent even without a page or a selection, with an empty string in that case.
                emit ApplicationController::instance()->showDictionary(selected);
                break;
            }
            case A::FindSimilarText:
                if (page)
                    page->onFindSimilarTextClicked();
                break;
            case A::GetShelvraUrl:
                if (page)
                    page->onGoToShelvraClicked();
                break;
            }
        });
    return answer;
}

void SelectionActions::addCopyKey(DocumentWidget& page)
{
    // The shortcut works while the page or a widget inside it has the focus, so several pages can
    // each have their own copy key.
    auto* copy = new QShortcut(QKeySequence::Copy, &page, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    QObject::connect(copy, &QShortcut::activated, &page, [&page] {
        std::unique_ptr<QMimeData> data(page.getSelectedData());
        // An empty selection leaves the clipboard as it was. The clipboard takes ownership of the
        // data, hence the release().
        if (data && data->hasText() && !data->text().isEmpty())
            QGuiApplication::clipboard()->setMimeData(data.release());
    });
}

} // namespace Vesk::UI::Document
