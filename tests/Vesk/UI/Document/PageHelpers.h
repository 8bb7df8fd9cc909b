#pragma once

// Helpers of the book page's tests: a catcher of message boxes and the
// book tab that a related-book pane makes.

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

// Answers every message box of the system and keeps its text.
class MessageCatcher : public QObject
{
public:
    MessageCatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::allWidgets()) {
                auto* box = dynamic_cast<Vesk::UI::Core::MessageBox*>(w);
                if (box && box->isVisible()) {
                    messages << box->text();
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        m_timer.start(20);
    }
    QStringList messages;

private:
    QTimer m_timer;
};

// A book tab as the tab widget makes them: a container holding a page.
class BookTab : public Vesk::UI::Core::ContainerWidget
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit BookTab(QWidget* parent = nullptr)
        : ContainerWidget(parent), page(new Vesk::UI::Document::DocumentWidget)
    {
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(page);
        setBuddy(page);
    }
    Vesk::UI::Document::DocumentWidget* page;
};
