/*
 * Keeps a job's numbers, label and finished flag behind one mutex, so that one thread can write
 * while another reads. Each setter stores under the lock, releases it and then emits its signal.
 */
#include "core/base/Progress.h"

namespace Vesk {

Progress::Progress(QObject* parent) : QObject(parent) {}

bool Progress::isFinished() const
{
    QMutexLocker l(&m_mutex);
    return m_finished;
}
int Progress::maximum() const
{
    QMutexLocker l(&m_mutex);
    return m_maximum;
}
int Progress::value() const
{
    QMutexLocker l(&m_mutex);
    return m_value;
}
int Progress::totalMaximum() const
{
    QMutexLocker l(&m_mutex);
    return m_totalMaximum;
}
int Progress::totalValue() const
{
    QMutexLocker l(&m_mutex);
    return m_totalValue;
}
QString Progress::labelText() const
{
    QMutexLocker l(&m_mutex);
    return m_labelText;
}

void Progress::setRange(int maximum, int totalMaximum)
{
    {
        QMutexLocker l(&m_mutex);
        m_maximum = maximum;
        m_totalMaximum = totalMaximum;
    }
    // Emitted after the lock is released: the mutex is not recursive, so a directly connected slot
    // that calls a getter would otherwise deadlock.
    emit changed();
}

void Progress::setValue(int value, int totalValue)
{
    {
        QMutexLocker l(&m_mutex);
        m_value = value;
        m_totalValue = totalValue;
    }
    emit changed();
}

void Progress::setLabelText(const QString& text)
{
    {
        QMutexLocker l(&m_mutex);
        m_labelText = text;
    }
    emit labelTextChanged(text);
}

void Progress::finish()
{
    {
        QMutexLocker l(&m_mutex);
        // A repeated call leaves here without a second signal.
        if (m_finished)
            return;
        m_finished = true;
    }
    emit finished();
}

} // namespace Vesk
