/*
 * Turns typing in a line edit into a pop-up of completions and writes the chosen one back. An edit
 * restarts a single-shot timer; when it fires, complete() takes the prefix, hands it to the
 * virtual setCompletionPrefix() and opens or hides the pop-up. A choice comes back through
 * onCompleterActivated(), which works out the word again from the text and cursor of that moment,
 * so no position is kept between the two steps.
 */
#include "Vesk/UI/Core/AutoCompleter/AutoCompleter.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCompleter>
#include <QLineEdit>
#include <QTimer>

namespace Vesk {

namespace {

// Where the prefix before the cursor starts in word mode: after a blank or
// an operator of the query syntax that stands before words.
int wordStart(const QString& text, int cursor)
{
    static const QString operators = QStringLiteral("+-\"()|");
    int start = cursor;
    // In "foo +bar" with the cursor at 8 the walk stops at 5, behind the plus sign, and the prefix
    // is "bar". Right behind a blank or an operator the start equals the cursor and the prefix is
    // empty.
    while (start > 0 && !text.at(start - 1).isSpace() && !operators.contains(text.at(start - 1)))
        --start;
    return start;
}

} // namespace

AutoCompleter::AutoCompleter(QLineEdit* lineEdit)
    : QObject(lineEdit), m_lineEdit(lineEdit), m_completer(new QCompleter(this)), m_timer(new QTimer(this))
{
    m_completer->setWidget(lineEdit);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_timer->setSingleShot(true);
    setSettings(AutoCompleterSettings());
    connect(m_timer, &QTimer::timeout, this, &AutoCompleter::complete);
    if (lineEdit)
        connect(lineEdit, &QLineEdit::textEdited, this, &AutoCompleter::onTextEdited);
    connect(m_completer, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
            &AutoCompleter::onCompleterActivated);
}

AutoCompleter::~AutoCompleter() = default;

void AutoCompleter::setSettings(const AutoCompleterSettings& settings)
{
    m_settings = settings;
    m_completer->setMaxVisibleItems(qMax(1, settings.visibleRows));
    m_completer->setCaseSensitivity(settings.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    switch (settings.filterMode) {
    case AutoCompleterSettings::Contains:
        m_completer->setFilterMode(Qt::MatchContains);
        break;
    case AutoCompleterSettings::EndsWith:
        m_completer->setFilterMode(Qt::MatchEndsWith);
        break;
    default:
        m_completer->setFilterMode(Qt::MatchStartsWith);
    }
    m_timer->setInterval(qMax(0, settings.delay));
}

void AutoCompleter::setModel(QAbstractItemModel* model)
{
    m_completer->setModel(model);
}

QAbstractItemModel* AutoCompleter::model() const
{
    return m_completer->model();
}

bool AutoCompleter::setCompletionPrefix(const QString& prefix)
{
    if (prefix.size() < m_settings.minimumPrefixLength || !m_completer->model())
        return false;
    m_completer->setCompletionPrefix(prefix);
    return true;
}

QString AutoCompleter::currentPrefix() const
{
    if (!m_lineEdit)
        return QString();
    const QString text = m_lineEdit->text();
    if (!m_settings.wordMode)
        return text;
    const int cursor = m_lineEdit->cursorPosition();
    const int start = wordStart(text, cursor);
    return text.mid(start, cursor - start);
}

void AutoCompleter::dismiss()
{
    m_timer->stop();
    if (m_completer->popup())
        m_completer->popup()->hide();
}

void AutoCompleter::onTextEdited()
{
    // Starting a running timer begins the delay anew, so a quick burst of keys leads to one
    // completion.
    m_timer->start();
}

void AutoCompleter::complete()
{
    if (!m_lineEdit)
        return;
    const QString prefix = currentPrefix();
    // The count depends on the prefix just set, so it is asked for after the prefix was accepted.
    if (!setCompletionPrefix(prefix) || m_completer->completionCount() == 0) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->complete();
}

void AutoCompleter::onCompleterActivated(const QModelIndex& index)
{
    if (!m_lineEdit || !index.isValid())
        return;
    const QString completion = index.data(m_completer->completionRole()).toString();
    QString text = m_lineEdit->text();
    if (m_settings.wordMode) {
        const int cursor = m_lineEdit->cursorPosition();
        const int start = wordStart(text, cursor);
        text.replace(start, cursor - start, completion);
        // setText() emits textChanged but not textEdited, so putting the completion in does not
        // start another round.
        m_lineEdit->setText(text);
        // setText() leaves the cursor at the end of the text. With start 5 and "barley" put in, it
        // goes to 11, right behind the word even when more text follows.
        m_lineEdit->setCursorPosition(start + completion.size());
    } else {
        m_lineEdit->setText(completion);
    }
    // The row of the model the completer was given.
    QModelIndex source = index;
    // The index belongs to the completer's own proxy, whose rows are numbered after filtering.
    // Walking down the proxies gives listeners a row they can use with model().
    while (source.isValid() && source.model() != m_completer->model()) {
        auto* proxy = qobject_cast<const QAbstractProxyModel*>(source.model());
        if (!proxy)
            break;
        source = proxy->mapToSource(source);
    }
    emit activated(source);
}

} // namespace Vesk
