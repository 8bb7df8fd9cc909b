/*
 * Keeps a table of actions and their key sequences, editable in a view and stored in an INI file.
 * The action holds the bindings in force, a pending list holds edits, and a defaults list holds
 * what the action carried when registered. Registration loads stored bindings over the defaults,
 * setData and reset change only the pending list, submit moves it to the actions and the file, and
 * revert refills it from the actions. The key tests ask the actions, so an edit counts only after
 * submit.
 */
#include "pdfviewer/widget/ShortcutHandler.h"

#include "core/settings/Settings.h"

#include <QCoreApplication>
#include <QSettings>

ShortcutHandler* ShortcutHandler::s_instance = nullptr;

namespace {

bool matches(const QAction* action, const QKeySequence& keySequence)
{
    for (const QKeySequence& shortcut : action->shortcuts()) {
        // Only a full match counts: Ctrl+K alone does not match a shortcut of Ctrl+K, Ctrl+C.
        if (shortcut.matches(keySequence) == QKeySequence::ExactMatch)
            return true;
    }
    return false;
}

QList<QKeySequence> parse(const QStringList& texts, QKeySequence::SequenceFormat format)
{
    QList<QKeySequence> sequences;
    for (const QString& text : texts) {
        const QKeySequence sequence(text.trimmed(), format);
        // Empty sequences are dropped, so the result can be shorter than the input, or empty.
        if (!sequence.isEmpty())
            sequences << sequence;
    }
    return sequences;
}

QStringList portable(const QList<QKeySequence>& sequences)
{
    QStringList texts;
    for (const QKeySequence& sequence : sequences)
        texts << sequence.toString(QKeySequence::PortableText);
    return texts;
}

} // namespace

// The application object becomes the parent and deletes the handler, so it must exist before the
// first call.
ShortcutHandler* ShortcutHandler::instance()
{
    if (!s_instance)
        s_instance = new ShortcutHandler(QCoreApplication::instance());
    return s_instance;
}

// Members are initialized in the order the class declares them, not the order written here.
// makeAction reaches registerAction, which reads m_file and appends to m_managed, so both must be
// declared ahead of the actions.
ShortcutHandler::ShortcutHandler(QObject* parent)
    : QAbstractTableModel(parent),
      m_file(new QSettings(Vesk::Settings::getUserSettingPath(QStringLiteral("folvoshortcuts")),
                           QSettings::IniFormat, this)),
      m_skipBackward(makeAction(tr("Skip backward"), QStringLiteral("skipBackward"),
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
    // The name and default key must be set by now: registerAction uses the name as the storage key
    // and takes the current shortcuts as defaults.
    registerAction(action);
    return action;
}

// Object names must be unique, because two actions with the same name would share one stored
// entry.
void ShortcutHandler::registerAction(QAction* action)
{
    const QList<QKeySequence> defaults = action->shortcuts();
    // Stored in portable form, so a translated key name cannot lose a binding.
    const QList<QKeySequence> shortcuts = parse(
        m_file->value(action->objectName(), portable(defaults)).toStringList(), QKeySequence::PortableText);
    action->setShortcuts(shortcuts);

    const int row = m_managed.size();
    beginInsertRows(QModelIndex(), row, row);
    m_managed.append({action, shortcuts, defaults});
    endInsertRows();
    connect(action, &QObject::destroyed, this, &ShortcutHandler::forget);
}

void ShortcutHandler::forget(QObject* action)
{
    for (int row = 0; row < m_managed.size(); ++row) {
        // The pointer is already cleared while the action is destroyed.
        if (m_managed[row].action.isNull() || m_managed[row].action.data() == action) {
            beginRemoveRows(QModelIndex(), row, row);
            m_managed.removeAt(row);
            endRemoveRows();
            // Removal shifts the next entry into this index, so step back: once row 2 is removed,
            // the old row 3 is row 2 and is checked next.
            --row;
        }
    }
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

int ShortcutHandler::rowCount(const QModelIndex&) const
{
    return m_managed.size();
}

int ShortcutHandler::columnCount(const QModelIndex&) const
{
    // headerData, flags, data and setData refer to columns by number, so a new column means
    // changing them too.
    return 2;
}

QVariant ShortcutHandler::headerData(int section, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return tr("Action");
    if (section == 1)
        return tr("Key sequence");
    return QVariant();
}

Qt::ItemFlags ShortcutHandler::flags(const QModelIndex& index) const
{
    if (index.column() == 0)
        return Qt::ItemIsEnabled;
    if (index.column() == 1)
        return Qt::ItemIsEnabled | Qt::ItemIsEditable;
    return Qt::NoItemFlags;
}

QVariant ShortcutHandler::data(const QModelIndex& index, int role) const
{
    // The edit role gets the same text as display, so an editor opens with the current list.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || index.row() < 0 ||
        index.row() >= m_managed.size())
        return QVariant();
    const Managed& managed = m_managed.at(index.row());
    // text() returns a copy, so turning "&Open" into "Open" leaves the action unchanged.
    if (index.column() == 0)
        return managed.action ? managed.action->text().remove(QLatin1Char('&')) : QString();
    if (index.column() == 1) {
        QStringList texts;
        for (const QKeySequence& sequence : managed.pending)
            texts << sequence.toString(QKeySequence::NativeText);
        return texts.join(QLatin1Char(';'));
    }
    return QVariant();
}

bool ShortcutHandler::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || index.column() != 1 || index.row() < 0 || index.row() >= m_managed.size())
        return false;
    const QString text = value.toString();
    const QList<QKeySequence> sequences =
        parse(text.split(QLatin1Char(';'), Qt::SkipEmptyParts), QKeySequence::NativeText);
    // Empty text clears the bindings, while text such as ";" that yields no sequence is refused
    // and the old list stays.
    if (sequences.isEmpty() && !text.isEmpty())
        return false;
    m_managed[index.row()].pending = sequences;
    emit dataChanged(index, index);
    return true;
}

bool ShortcutHandler::submit()
{
    // All actions are updated first, then the file is written from what they now hold.
    for (const Managed& managed : qAsConst(m_managed)) {
        if (managed.action)
            managed.action->setShortcuts(managed.pending);
    }
    for (const Managed& managed : qAsConst(m_managed)) {
        if (managed.action)
            m_file->setValue(managed.action->objectName(), portable(managed.action->shortcuts()));
    }
    m_file->sync();
    return true;
}

void ShortcutHandler::revert()
{
    // Undoes a reset as well as typed edits, since neither touches the actions.
    for (Managed& managed : m_managed) {
        if (managed.action)
            managed.pending = managed.action->shortcuts();
    }
}

void ShortcutHandler::reset()
{
    for (Managed& managed : m_managed)
        managed.pending = managed.defaults;
    // An empty table would give a last row of -1; with six rows the signal covers column 1 from
    // row 0 to row 5.
    if (!m_managed.isEmpty())
        emit dataChanged(index(0, 1), index(m_managed.size() - 1, 1));
}
