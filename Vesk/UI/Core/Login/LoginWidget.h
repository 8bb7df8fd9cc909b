#pragma once

#include "Vesk/UI/Core/WebEngine/WebEngineWidget.h"

#include <QDialog>
#include <QString>

class QDataStream;
class QNetworkReply;

namespace Vesk::UI {

// Signs the user in through the account service's own sign-in page, shown
// in a modal framed dialog. When the page reaches the service's callback
// address with the expected state, the core completes the sign-in and this
// widget closes the dialog as accepted once its requests have ended.
class VESK_EXPORT LoginWidget : public WebEngineWidget
{
    Q_OBJECT
public:
    explicit LoginWidget(QWidget* parent = nullptr);
    // With `logOutFirst` the service's log-out page is loaded before the sign-in page.
    LoginWidget(bool logOutFirst, QWidget* parent);

    static QDialog::DialogCode execLoginDialog(QWidget* parent);
    // Runs the sign-in dialog and tells the user when no account came of it.
    static QDialog::DialogCode execLoginDialog(bool logOutFirst, QWidget* parent);

public slots:
    void onLoadFinished(bool ok) override;
    void onUrlChanged(const QUrl& url);

private:
    QUrl loginUrl();

    bool m_logOutFirst;
    QString m_companion;
    bool m_handlingReply = false;
};

VESK_EXPORT QDataStream& operator<<(QDataStream& stream, const LoginWidget& widget);
VESK_EXPORT QDataStream& operator>>(QDataStream& stream, LoginWidget& widget);

} // namespace Vesk::UI
