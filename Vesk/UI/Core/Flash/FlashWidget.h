#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

class QDataStream;
class QLabel;

namespace Vesk::UI::Core {

// The page of a Flash item. Flash movies cannot be played on this system,
// so the page says so instead of showing an empty area.
class VESK_EXPORT FlashWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FlashWidget(QWidget* parent = nullptr);
    ~FlashWidget() override;

    void setFlashFilePath(const QString& path, bool autoplay);
    QString flashFilePath() const { return m_path; }
    bool autoplay() const { return m_autoplay; }
    QString message() const;

    // The page keeps no state across sessions: nothing is written or read.
    friend VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const FlashWidget& widget);
    friend VESK_EXPORT QDataStream& operator>>(QDataStream& stream, FlashWidget& widget);

private:
    void retranslate();
    void changeEvent(QEvent* event) override;

    QString m_path;
    bool m_autoplay = false;
    QLabel* m_message;
};

} // namespace Vesk::UI::Core
