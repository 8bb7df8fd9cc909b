#include "Vesk/UI/Document/Document/BookRelationDialog.h"

namespace Vesk::UI::Document {

BookRelationDialog::BookRelationDialog(QWidget* parent) : QDialog(parent) {}

void BookRelationDialog::onSearch()
{
    // Nothing shows this dialog or connects this slot: related books are
    // chosen in the related-books pane, which lists them all.
}

void BookRelationDialog::onOk()
{
    accept();
}

void BookRelationDialog::onCancel()
{
    reject();
}

} // namespace Vesk::UI::Document
