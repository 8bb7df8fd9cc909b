#pragma once

// Plays the user of the setup programs in the tests that install from a
// medium: walks every setup window it finds to its end and answers every
// message box, noting what each said. It knows the windows by their class
// and their controls by their names only, so that it also plays inside the
// setup programs themselves (a probe plug-in loads it there).
#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace Vesk::Testing {

class SetupUser : public QObject
{
public:
    // Operations of the change window.
    enum Operation
    {
        Modify = 0,
        Repair = 1,
        Remove = 2
    };

    // The folder typed on the install path page; empty keeps the one
    // proposed.
    QString installPath;
    int changeOperation = Repair;
    // The language chosen on the first page (0 Persian, 1 Arabic, 2
    // English); -1 keeps the one proposed.
    int language = -1;
    // The setup chosen on the install path page: -1 keeps the one proposed,
    // 0 the incomplete, 1 the complete.
    int setupType = -1;
    bool cancelCopy = false;
    // How often the user presses Install again when a box answered it and
    // the wizard stays on its page.
    int installAgain = 0;
    // The result page's choices.
    bool runApplication = false;
    bool desktopEntry = false;
    // Every message shown (boxes and result pages), in order.
    QStringList messages;
    // Called with each window before the user acts on it (screenshots).
    std::function<void(QWidget*)> beforeStep;
    // Called with each message as it is noted.
    std::function<void(const QString&)> onMessage;
    // Called with each message box before the user answers it.
    std::function<void(QWidget*)> onBox;
    // Whether the user answers the message box now; unset, as soon as it
    // is on the display.
    std::function<bool(QWidget*)> readyToAnswer;
    // Called once with each window that comes up, and again when its title
    // changes.
    std::function<void(QWidget*)> onWindow;

    SetupUser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start(50);
    }

private:
    // Presses a button from the event loop: a modal box it opens then runs
    // outside the timer that plays the user, which can then answer it.
    static void press(QAbstractButton* button)
    {
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    }

    template <class T> static T* child(QWidget* window, const char* name)
    {
        return window->findChild<T*>(QLatin1String(name));
    }

    static bool sliding(QWidget* window)
    {
        auto* stack = child<QStackedWidget>(window, "stackedWidget");
        return stack && stack->property("sliding").toBool();
    }

    // A page is stepped on once: a press is carried out from the event
    // loop, and the page may still show when the timer comes again.
    bool steppedOn(QWidget* window)
    {
        auto* stack = child<QStackedWidget>(window, "stackedWidget");
        const int page = stack ? stack->currentIndex() : -1;
        if (m_lastWindow == window && m_lastPage == page)
            return true;
        m_lastWindow = window;
        m_lastPage = page;
        m_boxSinceStep = false;
        return false;
    }

    // The user acts on what the display shows: a window shown a moment
    // ago may not be drawn there yet.
    bool onDisplay(QWidget* widget)
    {
        QWindow* handle = widget->window()->windowHandle();
        if (!handle || !handle->isExposed())
            return false;
        int& ticks = m_shownFor[handle];
        return ++ticks > 2;
    }

    void look(QWidget* window)
    {
        if (beforeStep)
            beforeStep(window);
    }

    void note(QString message)
    {
        // As the user reads it: the joiners that keep a path whole are not
        // seen.
        message.remove(QChar(0x2060));
        m_boxSinceStep = true;
        messages << message;
        if (onMessage)
            onMessage(message);
    }

    void notice()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowFlags().testFlag(Qt::ToolTip) || w->inherits("QMenu"))
                continue;
            QString& seen = m_titles[w];
            if (seen == w->windowTitle() && !seen.isNull())
                continue;
            seen = w->windowTitle().isNull() ? QStringLiteral("") : w->windowTitle();
            onWindow(w);
        }
    }

    void step()
    {
        if (onWindow)
            notice();
        // A box in front first: the windows behind it wait for it.
        for (QWidget* w : QApplication::allWidgets()) {
            if (!w->isVisible())
                continue;
            if (w->inherits("MyMessageBox")) {
                if (!onDisplay(w) || (readyToAnswer && !readyToAnswer(w)))
                    return;
                look(w);
                if (onBox)
                    onBox(w);
                if (auto* label = child<QLabel>(w, "labelMessage"))
                    note(label->text());
                QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                if (!onDisplay(w) || (readyToAnswer && !readyToAnswer(w)))
                    return;
                look(w);
                if (onBox)
                    onBox(w);
                note(box->text());
                QAbstractButton* button = box->defaultButton();
                if (!button && !box->buttons().isEmpty())
                    button = box->buttons().first();
                if (button)
                    press(button);
                return;
            }
        }
        for (QWidget* w : QApplication::allWidgets()) {
            if (!w->isVisible())
                continue;
            const bool window = w->inherits("Setup") || w->inherits("CopyFolder") || w->inherits("ChangeManager");
            if (window && !onDisplay(w))
                return;
            if (w->inherits("Setup")) {
                if (sliding(w))
                    return;
                if (steppedOn(w)) {
                    auto* install = child<QAbstractButton>(w, "btnInstall");
                    if (m_boxSinceStep && installAgain > 0 && install && install->isVisibleTo(w)) {
                        --installAgain;
                        m_lastWindow = nullptr;
                    } else if (m_boxSinceStep && ++m_stayed > 5) {
                        // A box said the folder cannot take the program, and
                        // the page stays: the user gives up.
                        m_boxSinceStep = false;
                        press(child<QAbstractButton>(w, "btnCancel"));
                    }
                    return;
                }
                m_stayed = 0;
                if (auto* lang = child<QComboBox>(w, "comboBoxLang");
                    language >= 0 && lang && lang->isVisible() && lang->currentIndex() != language) {
                    lang->setCurrentIndex(language);
                    // Looked at again once the page speaks it.
                    m_lastWindow = nullptr;
                    return;
                }
                if (auto* accept = child<QCheckBox>(w, "chkBxAccept"); accept && accept->isVisible())
                    accept->setChecked(true);
                auto* next = child<QAbstractButton>(w, "btnNextState");
                if (next && next->isVisibleTo(w)) {
                    look(w);
                    press(next);
                } else if (auto* install = child<QAbstractButton>(w, "btnInstall")) {
                    if (auto* path = child<QLineEdit>(w, "lnEdtInstallPath"); path && !installPath.isEmpty())
                        path->setText(installPath);
                    if (auto* type = child<QRadioButton>(w, setupType == 1 ? "radioButtonComplete"
                                                                           : "radioButtonIncomplete");
                        setupType >= 0 && type && type->isVisibleTo(w))
                        type->click();
                    look(w);
                    press(install);
                }
                return;
            }
            if (w->inherits("CopyFolder")) {
                finish(w);
                return;
            }
            if (w->inherits("ChangeManager")) {
                if (sliding(w))
                    return;
                auto* stack = child<QStackedWidget>(w, "stackedWidget");
                if (stack && stack->currentIndex() == 0) {
                    if (steppedOn(w)) {
                        // A box said the choice cannot be carried out, and
                        // the page stays: the user gives up.
                        if (m_boxSinceStep && ++m_stayed > 5) {
                            m_boxSinceStep = false;
                            press(child<QAbstractButton>(w, "btnCancel"));
                        }
                        return;
                    }
                    m_stayed = 0;
                    const char* choice = changeOperation == Remove   ? "removeRadioButton"
                                         : changeOperation == Repair ? "repairRadioButton"
                                                                     : "modifyRadioButton";
                    if (auto* radio = child<QRadioButton>(w, choice))
                        radio->click();
                    look(w);
                    press(child<QAbstractButton>(w, "btnNextState"));
                    return;
                }
                finish(w);
                return;
            }
        }
    }

    void finish(QWidget* window)
    {
        if (sliding(window))
            return;
        auto* cancel = child<QAbstractButton>(window, "btnCancel");
        if (cancelCopy && cancel && cancel->isVisibleTo(window)) {
            cancelCopy = false;
            press(cancel);
            return;
        }
        auto* ok = child<QAbstractButton>(window, "btnOk");
        if (!ok || !ok->isVisibleTo(window))
            return;
        look(window);
        if (auto* body = child<QLabel>(window, "lblBody"))
            note(body->text());
        if (auto* run = child<QCheckBox>(window, "runAppCheckBox"))
            run->setChecked(runApplication);
        if (auto* desktop = child<QCheckBox>(window, "createShortcutCheckBox"))
            desktop->setChecked(desktopEntry);
        press(ok);
    }

    QTimer m_timer;
    QHash<QWindow*, int> m_shownFor;
    QHash<QWidget*, QString> m_titles;
    QPointer<QWidget> m_lastWindow;
    int m_lastPage = -1;
    bool m_boxSinceStep = false;
    int m_stayed = 0;
};

} // namespace Vesk::Testing
