#pragma once

#include <QDialog>

namespace Ui {
class MyMessageBox;
}

// The setup programs' frameless message box with Ok and, when asked for, Cancel.
class MyMessageBox : public QDialog
{
    Q_OBJECT
public:
    MyMessageBox(const QString& message, bool showCancel, QWidget* parent);
    ~MyMessageBox() override;

    Ui::MyMessageBox* form() const { return ui; }

public slots:
    void onOk();

private:
    Ui::MyMessageBox* ui;
};
