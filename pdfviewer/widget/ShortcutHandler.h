#pragma once

#include "platform/os/Export.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QPointer>

class QSettings;

// The viewer's rebindable keys: every action handed in keeps its built-in
// shortcuts as defaults and takes those stored under its object name in the
// user's shortcuts file. As a table (action, key sequences) it is what the
// settings dialog edits; edits wait until submit() or are dropped by revert().
class VESK_EXPORT ShortcutHandler : public QAbstractTableModel
{
    Q_OBJECT
public:
    static ShortcutHandler* instance();
    ~ShortcutHandler() override;

    void registerAction(QAction* action);
    void addManagedAction(QAction* action) { registerAction(action); }

    bool isSkipBackwardKey(const QKeySequence& keySequence) const;
    bool isSkipForwardKey(const QKeySequence& keySequence) const;
    bool isMoveUpKey(const QKeySequence& keySequence) const;
    bool isMoveDownKey(const QKeySequence& keySequence) const;
    bool isMoveLeftKey(const QKeySequence& keySequence) const;
    bool isMoveRightKey(const QKeySequence& keySequence) const;

    QAction* skipBackwardAction() const { return m_skipBackward; }
    QAction* skipForwardAction() const { return m_skipForward; }
    QAction* moveUpAction() const { return m_moveUp; }
    QAction* moveDownAction() const { return m_moveDown; }
    QAction* moveLeftAction() const { return m_moveLeft; }
    QAction* moveRightAction() const { return m_moveRight; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

public slots:
    bool submit() override;
    void revert() override;
    void reset();

private:
    explicit ShortcutHandler(QObject* parent);
    QAction* makeAction(const QString& text, const QString& objectName, const QKeySequence& defaultKey);
    void forget(QObject* action);

    struct Managed
    {
        QPointer<QAction> action;
        QList<QKeySequence> pending;
        QList<QKeySequence> defaults;
    };

    static ShortcutHandler* s_instance;

    QSettings* m_file;
    // Actions belong to their windows; one that is destroyed leaves the table.
    QList<Managed> m_managed;

    QAction* m_skipBackward;
    QAction* m_skipForward;
    QAction* m_moveUp;
    QAction* m_moveDown;
    QAction* m_moveLeft;
    QAction* m_moveRight;
};
