#pragma once

#include "platform/os/Export.h"

#include <QAction>
#include <QKeySequence>
#include <QObject>

// The keys a document view treats as paging and moving. Each is an action
// whose shortcuts the user may rebind in the shortcuts file.
class VESK_EXPORT ShortcutHandler : public QObject
{
    Q_OBJECT
public:
    static ShortcutHandler* instance();
    ~ShortcutHandler() override;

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

private:
    explicit ShortcutHandler(QObject* parent);
    QAction* makeAction(const QString& text, const QString& objectName, const QKeySequence& defaultKey);

    static ShortcutHandler* s_instance;

    QAction* m_skipBackward;
    QAction* m_skipForward;
    QAction* m_moveUp;
    QAction* m_moveDown;
    QAction* m_moveLeft;
    QAction* m_moveRight;
};
