#include "Vesk/UI/Document/Document/BookRelationDialog.h"

namespace Vesk::UI::Document {

BookRelationDialog::BookRelationDialog(QWidget* parent) : QDialog(parent) {}

void BookRelationDialog::onSearch() {}

void BookRelationDialog::onOk()
{
    accept();
}

void BookRelationDialog::onCancel()
{
    reject();
}

} // namespace Vesk::UI::Document
