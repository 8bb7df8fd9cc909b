#include "pdfviewer/widget/ShortcutHandler.h"

#include "core/settings/Settings.h"

#include <QCoreApplication>
#include <QSettings>

ShortcutHandler* ShortcutHandler::s_instance = nullptr;

namespace {

bool matches(const QAction* action, const QKeySequence& keySequence)
{
    for (const QKeySequence& shortcut : action->shortcuts()) {
        if (shortcut.matches(keySequence) == QKeySequence::ExactMatch)
            return true;
    }
    return false;
}

} // namespace

ShortcutHandler* ShortcutHandler::instance()
{
    if (!s_instance)
        s_instance = new ShortcutHandler(QCoreApplication::instance());
    return s_instance;
}

ShortcutHandler::ShortcutHandler(QObject* parent)
    : QObject(parent), m_skipBackward(makeAction(tr("Skip backward"), QStringLiteral("skipBackward"),
                                                 QKeySequence(Qt::Key_PageUp))),
      m_skipForward(
          makeAction(tr("Skip forward"), QStringLiteral("skipForward"), QKeySequence(Qt::Key_PageDown))),
      m_moveUp(makeAction(tr("Move up"), QStringLiteral("moveUp"), QKeySequence(Qt::Key_Up))),
      m_moveDown(makeAction(tr("Move down"), QStringLiteral("moveDown"), QKeySequence(Qt::Key_Down))),
      m_moveLeft(makeAction(tr("Move left"), QStringLiteral("moveLeft"), QKeySequence(Qt::Key_Left))),
      m_moveRight(makeAction(tr("Move right"), QStringLiteral("moveRight"), QKeySequence(Qt::Key_Right)))
{}

ShortcutHandler::~ShortcutHandler()
{
    s_instance = nullptr;
}

QAction* ShortcutHandler::makeAction(const QString& text, const QString& objectName,
                                     const QKeySequence& defaultKey)
{
    auto* action = new QAction(text, this);
    action->setObjectName(objectName);
    action->setShortcut(defaultKey);

    // The user's bindings, by object name, as portable key sequences.
    const QSettings file(Vesk::Settings::getUserSettingPath(QStringLiteral("folvoshortcuts")),
                         QSettings::IniFormat);
    if (file.contains(objectName)) {
        QList<QKeySequence> shortcuts;
        for (const QString& text : file.value(objectName).toStringList()) {
            const QKeySequence sequence(text.trimmed(), QKeySequence::PortableText);
            if (!sequence.isEmpty())
                shortcuts << sequence;
        }
        action->setShortcuts(shortcuts);
    }
    return action;
}

bool ShortcutHandler::isSkipBackwardKey(const QKeySequence& keySequence) const
{
    return matches(m_skipBackward, keySequence);
}

bool ShortcutHandler::isSkipForwardKey(const QKeySequence& keySequence) const
{
    return matches(m_skipForward, keySequence);
}

bool ShortcutHandler::isMoveUpKey(const QKeySequence& keySequence) const
{
    return matches(m_moveUp, keySequence);
}

bool ShortcutHandler::isMoveDownKey(const QKeySequence& keySequence) const
{
    return matches(m_moveDown, keySequence);
}

bool ShortcutHandler::isMoveLeftKey(const QKeySequence& keySequence) const
{
    return matches(m_moveLeft, keySequence);
}

bool ShortcutHandler::isMoveRightKey(const QKeySequence& keySequence) const
{
    return matches(m_moveRight, keySequence);
}
