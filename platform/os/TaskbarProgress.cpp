/*
 * Mirrors a progress to the desktop launcher as a D-Bus signal on the session bus. The setters
 * store their value, run publish() and then emit changed(), even if the value is the same as
 * before. publish() compares the state with what send() last recorded, so repeated calls cause no
 * traffic. The destructor withdraws a progress that was last sent as visible.
 */
#include "platform/os/TaskbarProgress.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QGuiApplication>
#include <QVariantMap>

namespace Vesk::Os {

namespace {
const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
}

TaskbarProgress::TaskbarProgress(QObject* parent) : QObject(parent) {}

TaskbarProgress::~TaskbarProgress()
{
    // A progress that goes away must not stay on the launcher.
    if (m_sent && m_sentVisible)
        send(false, m_sentProgress);
}

void TaskbarProgress::setWindow(QWindow* window)
{
    m_window = window;
    publish();
    emit changed();
}

void TaskbarProgress::setVisible(bool visible)
{
    m_visible = visible;
    publish();
    emit changed();
}

void TaskbarProgress::setMaximum(int maximum)
{
    m_maximum = maximum;
    publish();
    emit changed();
}

void TaskbarProgress::setValue(int value)
{
    m_value = value;
    publish();
    emit changed();
}

double TaskbarProgress::fraction() const
{
    if (m_maximum <= 0)
        return 0;
    // The cast keeps the division from being an integer one: 30 of 120 gives 0.25. A value above
    // the maximum counts as 1, a negative one as 0.
    return qBound(0.0, double(m_value) / m_maximum, 1.0);
}

QString TaskbarProgress::launcherAppUri()
{
    QString name = QGuiApplication::desktopFileName();
    if (name.isEmpty())
        name = QCoreApplication::applicationName();
    if (name.isEmpty())
        name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QStringLiteral("application://") + name + QStringLiteral(".desktop");
}

QString TaskbarProgress::launcherObjectPath()
{
    // Object paths allow [A-Za-z0-9_] only.
    const QByteArray hash =
        QCryptographicHash::hash(launcherAppUri().toUtf8(), QCryptographicHash::Md5).toHex();
    // The hex digest has only 0-9 and a-f, so a desktop name with dots or dashes still gives a
    // valid path.
    return QStringLiteral("/com/canonical/unity/launcherentry/") + QString::fromLatin1(hash);
}

void TaskbarProgress::publish()
{
    // Only a progress that belongs to a window is shown, as on a task bar.
    if (!m_window)
        return;
    const double progress = fraction();
    // qFuzzyCompare is relative and fails when one side is 0, hence the 1 added to both. While
    // hidden, a changed fraction alone is not sent.
    if (m_sent && m_sentVisible == m_visible &&
        (!m_visible || qFuzzyCompare(1 + m_sentProgress, 1 + progress)))
        return;
    send(m_visible, progress);
}

void TaskbarProgress::send(bool visible, double progress)
{
    m_sent = true;
    m_sentVisible = visible;
    m_sentProgress = progress;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage update =
        QDBusMessage::createSignal(launcherObjectPath(), kInterface, QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), progress);
    properties.insert(QStringLiteral("progress-visible"), visible);
    update << launcherAppUri() << properties;
    bus.send(update);
}

} // namespace Vesk::Os
