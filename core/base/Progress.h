#pragma once

#include "platform/os/Export.h"

#include <QMutex>
#include <QObject>
#include <QString>

namespace Vesk {

// Progress of a long job, written by the job's thread and read by the user
// interface; every getter and setter takes the lock.
class VESK_EXPORT Progress : public QObject
{
    Q_OBJECT
public:
    explicit Progress(QObject* parent = nullptr);

    bool isFinished() const;
    int maximum() const;
    int value() const;
    int totalMaximum() const;
    int totalValue() const;
    QString labelText() const;

    void setRange(int maximum, int totalMaximum);
    void setValue(int value, int totalValue);
    void setLabelText(const QString& text);
    // Marks the job finished; emits finished() once.
    void finish();

signals:
    void changed();
    void finished();
    void labelTextChanged(const QString& text);

private:
    mutable QMutex m_mutex;
    bool m_finished = false;
    int m_maximum = 0;
    int m_value = 0;
    int m_totalMaximum = 0;
    int m_totalValue = 0;
    QString m_labelText;
};

} // namespace Vesk
