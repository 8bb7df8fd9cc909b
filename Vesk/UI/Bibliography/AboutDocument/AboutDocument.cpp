/*
 * Puts an about text or a notice into a document widget as an in-memory document. The caller's
 * QPointer carries the tree model from one call to the next, and both functions retire the old
 * model before the view gets its new document.
 */
#include "Vesk/UI/Bibliography/AboutDocument/AboutDocument.h"

#include "core/document/StringDocument.h"
#include "core/models/TreeModel.h"
#include "platform/db/Database.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

namespace Vesk::UI::Bibliography {

namespace {

using Vesk::Document::ItemUnit;
using Vesk::Document::StringListDocument::StringDocument;

// Keeps a database open while the model it is a child of lives.
class DatabaseHolder : public QObject
{
public:
    DatabaseHolder(std::shared_ptr<Db::Database> database, QObject* parent)
        : QObject(parent), m_database(std::move(database))
    {}

private:
    std::shared_ptr<Db::Database> m_database;
};

void dropModel(QPointer<TreeModel>& model)
{
    // Later: the view may still be painting it.
    if (model)
        model->deleteLater();
    // Cleared at once; otherwise the pointer would name the old model until the deferred delete
    // runs.
    model = nullptr;
}

} // namespace

void showAboutText(Document::DocumentWidget* view, const AboutText& text, QPointer<TreeModel>& model,
                   QObject* owner)
{
    // value(0) gives 0 when the text has no rows.
    auto document =
        std::make_shared<StringDocument>(text.contents, text.root, QLocale(), text.contentIds.value(0));
    if (text.root)
        text.root->setDocument(document);
    dropModel(model);
    if (text.root) {
        model = new TreeModel(text.root, owner, false);
        // Children go in the QObject destructor, after the model's own members, so the database
        // outlasts the model's hold on its nodes.
        new DatabaseHolder(text.database, model);
    }
    view->setHideFootnoteLink(true);
    if (model)
        view->setDocument(document, model, nullptr, ItemUnit::Parag, {});
    else
        view->setDocument(document, ItemUnit::Parag, {});
}

void showAboutNotice(Document::DocumentWidget* view, const QString& notice, QPointer<TreeModel>& model)
{
    dropModel(model);
    // Escaped, so that "<" or "&" in a notice shows as text.
    view->setDocument(std::make_shared<StringDocument>(QStringList{notice.toHtmlEscaped()}, QLocale()),
                      ItemUnit::Parag, {});
}

} // namespace Vesk::UI::Bibliography
