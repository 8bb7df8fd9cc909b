#include "apps/setupcopy/MyMessageBox.h"

#include "apps/setupcopy/SetupGlobals.h"

#include "ui_MyMessageBox.h"

#include <algorithm>

MyMessageBox::MyMessageBox(const QString& message, bool showCancel, QWidget* parent)
    : QDialog(parent), ui(new Ui::MyMessageBox)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    connect(ui->okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The frameless box stands out from the window below it by a ground
    // and an edge of its own, which no theme here paints for it.
    ui->widget->setAttribute(Qt::WA_StyledBackground);
    ui->widget->setStyleSheet(
        QStringLiteral("QWidget#widget { background: palette(window); border: 1px solid palette(dark); }"));
    ui->labelMessage->setText(message);
    ui->cancelBtn->setVisible(showCancel);
    // A message longer than the box was made for gets the room it needs.
    ui->labelMessage->ensurePolished();
    const int width = message.size() > 100 ? 520 : 360;
    const int textWidth = width - 60;
    const int needed = ui->labelMessage->fontMetrics()
                           .boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, message)
                           .height();
    if (width > 360 || needed > 60)
        setFixedSize(width, std::max(157, needed + 110));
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
