#pragma once

#include "core/search/AutoCompleterSettings.h"
#include "Vesk/UI/Core/Global.h"

#include <QModelIndex>
#include <QObject>
#include <QPointer>

class QAbstractItemModel;
class QCompleter;
#include <QLineEdit>
class QTimer;

namespace Vesk {

// Completes what is typed in a line edit from a model of words. When typing
// pauses (the settings' delay) the prefix (the word before the cursor in
// word mode, else the whole text) goes to setCompletionPrefix(); a prefix
// shorter than the settings' minimum closes the pop-up. Choosing a
// completion puts it in place of the prefix and emits activated() with the
// row of the model. The completer belongs to the line edit.
class VESK_EXPORT AutoCompleter : public QObject
{
    Q_OBJECT
public:
    explicit AutoCompleter(QLineEdit* lineEdit);
    ~AutoCompleter() override;

    void setSettings(const AutoCompleterSettings& settings);
    AutoCompleterSettings settings() const { return m_settings; }
    virtual void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const;
    QCompleter* completer() const { return m_completer; }
    QLineEdit* lineEdit() const { return m_lineEdit; }

    // Prepares completions of a prefix; a subclass that queries its model
    // anew calls this first. False when nothing is to be completed.
    virtual bool setCompletionPrefix(const QString& prefix);
    // The prefix as the settings take it from the line edit.
    QString currentPrefix() const;
    // Closes the pop-up and drops a completion still waiting for its delay.
    void dismiss();

signals:
    void activated(const QModelIndex& index);

private:
    void onTextEdited();
    void complete();
    void onCompleterActivated(const QModelIndex& index);

    QPointer<QLineEdit> m_lineEdit;
    QCompleter* m_completer;
    QTimer* m_timer;
    AutoCompleterSettings m_settings;
};

} // namespace Vesk
