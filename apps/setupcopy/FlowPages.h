#pragma once

#include <QWidget>

namespace Ui {
class ProgressBar;
class SetupMessage;
class ChangeSelection;
} // namespace Ui

// The pages after the wizard's own: progress, result and the choice between
// completing, repairing and removing.
class ProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
    ~ProgressBar() override;
    Ui::ProgressBar* form() const { return ui; }

private:
    Ui::ProgressBar* ui;
};

class SetupMessage : public QWidget
{
    Q_OBJECT
public:
    SetupMessage(bool shortcutOffered, QWidget* parent = nullptr);
    ~SetupMessage() override;
    Ui::SetupMessage* form() const { return ui; }
    void setShortcutOffered(bool offered) { m_shortcutOffered = offered; }
    bool shortcutOffered() const { return m_shortcutOffered; }
    // 0 installed (or repaired), 1 cancelled, 2 removed, 4 failed.
    void showResult(int kind);

private:
    Ui::SetupMessage* ui;
    bool m_shortcutOffered;
};

class ChangeSelection : public QWidget
{
    Q_OBJECT
public:
    ChangeSelection(bool completeOffered, QWidget* parent = nullptr);
    ~ChangeSelection() override;
    Ui::ChangeSelection* form() const { return ui; }
    // 0 complete the setup, 1 repair, 2 remove, 3 none.
    int operation() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void setDescriptions();
    Ui::ChangeSelection* ui;
};
