#pragma once

#include <QDialog>
#include <QPointer>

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

    // The message with each path in it (set apart with the Unicode
    // isolates) made whole: nothing inside an isolate may start a line.
    // `paths` gets the isolated texts.
    static QString keepIsolatesWhole(const QString& message, QStringList* paths = nullptr);
    // Where a shown window stands on the screen, as the display has it (the
    // setup's windows draw their own frames).
    static QRect shownGeometry(QWidget* window);

public slots:
    void onOk();
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window the box speaks for: its parent's while shown, else the
    // setup window shown, else none.
    QWidget* anchorWindow() const;
    // Centred on `anchor` as the display has it, else on the screen.
    void placeOver(QWidget* anchor);

    Ui::MyMessageBox* ui;
    QPointer<QWidget> m_anchor;
};
