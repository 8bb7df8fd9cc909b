#include "apps/setupcopy/MyMessageBox.h"

#include "apps/setupcopy/SetupGlobals.h"

#include "ui_MyMessageBox.h"

MyMessageBox::MyMessageBox(const QString& message, bool showCancel, QWidget* parent)
    : QDialog(parent), ui(new Ui::MyMessageBox)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    connect(ui->okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui->labelMessage->setText(message);
    ui->cancelBtn->setVisible(showCancel);
    if (setupLanguage == QLatin1String("en")) {
        ui->widget_3->setLayoutDirection(Qt::LeftToRight);
        for (QWidget* w : {static_cast<QWidget*>(ui->labelMessage), static_cast<QWidget*>(ui->okBtn),
                           static_cast<QWidget*>(ui->cancelBtn)})
            w->setStyleSheet(englishStyle());
    }
}

MyMessageBox::~MyMessageBox()
{
    delete ui;
}

void MyMessageBox::onOk()
{
    accept();
}
