/*
 * Declares four setup pages that each own a generated form and lend it out through form(), so
 * callers connect to and read the controls directly. The forms are only forward declared: code
 * that touches a control must include the matching ui header itself.
 */
#pragma once

#include <QDialog>
#include <QWidget>

namespace Ui {
class LanguageSelection;
class LicenceAgreement;
class Requirment;
class SetupType;
} // namespace Ui

// The wizard's first pages: language, licence agreement, prerequisites and
// setup type.
class LanguageSelection : public QWidget
{
    Q_OBJECT
public:
    explicit LanguageSelection(QWidget* parent = nullptr);
    ~LanguageSelection() override;
    Ui::LanguageSelection* form() const { return ui; }
    // Call this before the page is first shown unless a LanguageChange event comes first; the
    // constructor leaves these texts alone.
    void refreshTexts();

signals:
    void currentIndexChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Deleted by the destructor, so a pointer taken from form() must not outlive the page.
    Ui::LanguageSelection* ui;
};

class LicenceAgreement : public QWidget
{
    Q_OBJECT
public:
    explicit LicenceAgreement(QWidget* parent = nullptr);
    ~LicenceAgreement() override;
    Ui::LicenceAgreement* form() const { return ui; }
    void loadAgreement();
    // "<program folder>/../agree<language>.htm"
    static QString agreementFile();

signals:
    void stateChange(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::LicenceAgreement* ui;
};

class Requirment : public QDialog
{
    Q_OBJECT
public:
    explicit Requirment(QWidget* parent = nullptr);
    ~Requirment() override;
    Ui::Requirment* form() const { return ui; }

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::Requirment* ui;
};

class SetupType : public QWidget
{
    Q_OBJECT
public:
    explicit SetupType(QWidget* parent = nullptr);
    ~SetupType() override;
    Ui::SetupType* form() const { return ui; }
    // 0 typical, 1 complete, 2 custom, 3 when none is checked.
    int selectedType() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::SetupType* ui;
};
