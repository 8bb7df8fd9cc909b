#pragma once

#include "platform/os/Export.h"

#include <QObject>
#include <QString>

#include <atomic>

class QThread;

namespace Vesk {

// Copies one file on a worker thread. The target appears only when the
// whole file has been copied: a cancelled or failed copy leaves nothing
// behind, so no half file is ever taken for the real one.
class VESK_EXPORT CopyFileInThread : public QObject
{
    Q_OBJECT
public:
    CopyFileInThread(const QString& from, const QString& to, QObject* parent = nullptr);
    ~CopyFileInThread() override;

    // Starts the copy; copyFinised follows on this object's thread.
    void copy();
    bool isCopySucceed() const { return m_succeeded; }
    bool isRunning() const;

public slots:
    void onCanceled();

signals:
    // Percent copied.
    void value(int percent);
    void copyFinised();

private:
    bool run();

    QString m_from;
    QString m_to;
    QThread* m_thread = nullptr;
    std::atomic_bool m_canceled{false};
    bool m_succeeded = false;
};

} // namespace Vesk
