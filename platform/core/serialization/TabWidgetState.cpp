/*
 * Teaches the shared serialization map to save and restore which tab of a QTabWidget is current.
 * Program start merely queues registerTabWidgetState; the writer and reader enter the map once
 * that queued function is called.
 */
#include "platform/core/serialization/Serialization.h"

#include <QTabWidget>

namespace Vesk {

namespace {
// A plain tab widget's state is its current index (a 32-bit integer); an
// index that is out of range when read back changes nothing.
bool registerTabWidgetState()
{
    const QString name = QString::fromLatin1(QTabWidget::staticMetaObject.className());
    QWriteLocker lock(&Serialization::registeredObjectMapLock());
    auto& map = Serialization::registeredObjectMap();
    // An entry already held under this class name stays, and false reports that nothing was added.
    if (map.contains(name))
        return false;
    map.insert(name, qMakePair(Serialization::Writer([](QDataStream& s, const QObject& o) -> QDataStream& {
                                   const auto* tabs = qobject_cast<const QTabWidget*>(&o);
                                   return s << qint32(tabs ? tabs->currentIndex() : -1);
                               }),
                               Serialization::Reader([](QDataStream& s, QObject& o) -> QDataStream& {
                                   qint32 index = -1;
                                   // The index is read before the object is checked, so the stream
                                   // moves past its four bytes even when nothing gets applied.
                                   s >> index;
                                   auto* tabs = qobject_cast<QTabWidget*>(&o);
                                   if (tabs && s.status() == QDataStream::Ok && index >= 0 && index < tabs->count())
                                       tabs->setCurrentIndex(index);
                                   return s;
                               })));
    return true;
}

const bool queued = [] {
    QWriteLocker lock(&Serialization::registeredObjectQueueLock());
    Serialization::registeredObjectQueue().append(&registerTabWidgetState);
    return true;
}();
} // namespace

} // namespace Vesk
