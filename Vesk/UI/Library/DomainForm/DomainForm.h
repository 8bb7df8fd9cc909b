#pragma once

#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"
#include "Vesk/UI/Core/Global.h"

#include <QList>
#include <QPair>
#include <QStringList>

class QShowEvent;

namespace Ui {
class DomainForm;
}

namespace Vesk::UI::Library {

// Picks books on a read-only library page; by default exactly one.
class VESK_EXPORT DomainForm : public Core::FrameWidget
{
    Q_OBJECT
public:
    explicit DomainForm(QWidget* parent = nullptr);
    ~DomainForm() override;

    // The ids of the series selected when OK was pressed.
    QStringList getSelectedBooks() const { return m_result; }
    QString getSelectedBooksString() const { return m_result.join(QLatin1Char(' ')); }
    QString getFirstSelectedBookTitle() const;
    void setSelectMultiple(bool multiple);

signals:
    void collectionChanged(const QList<QPair<QString, QString>>& changes);

public slots:
    void onOk();
    void onCancel();
    void onChangeSelectedBooks();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui::DomainForm* m_form;
    QStringList m_result;
    bool m_singleSelection = true;
};

} // namespace Vesk::UI::Library
