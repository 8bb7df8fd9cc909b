#pragma once

#include "platform/os/Export.h"

#include <QDialog>

namespace Vesk::UI::Document {

// The dialog of the book view's interface for choosing related books; the
// reader chooses them in the related-books pane, so it searches nothing.
class VESK_EXPORT BookRelationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BookRelationDialog(QWidget* parent = nullptr);

public slots:
    void onSearch();
    void onOk();
    void onCancel();
};

} // namespace Vesk::UI::Document
