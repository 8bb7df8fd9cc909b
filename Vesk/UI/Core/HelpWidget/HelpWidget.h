#pragma once

#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"

#include <QMap>
#include <QVariant>

namespace Ui {
class HelpWidget;
}

namespace Vesk::UI::Core {

class HelpEditWidget;
class IWebEngineView;

// The program's help: local pages of the user's language in a web view, in
// the system's frameless window. Takes every What's This event of the
// application: it computes the clicked widget's help object id, looks it up
// in the help map ("map.data" of the help folder) and asks the help page to
// navigate there, or in edit mode opens the help editor on that entry. Pages
// talk back through the web-channel object "QtHelp".
class VESK_EXPORT HelpWidget : public FrameWidget
{
    Q_OBJECT
public:
    explicit HelpWidget(QWidget* parent = nullptr);
    ~HelpWidget() override;

    void showHelp();
    void showAbout();
    void showHtml(QString title, QString path);

    // The help object id of a widget from its name and its ancestors'.
    static QString getObjectId(QObject* object, QEvent* event);

    bool isEditable() const { return m_editable; }
    HelpEditWidget* editor() const { return m_editor; }
    IWebEngineView* webView() const { return m_view; }
    const QMap<QString, QString>& helpMap() const { return m_map; }
    QString getObjectHelp(QString id);

public slots:
    void onMaxBtn(bool bMax);
    void setEditable(bool bEditable);
    void onEditAccepted();
    void onEditRejected();
    void onEditApply();
    // Called by help pages: opens an about page by its name.
    void jumptoAbout(QVariant id);
    // Called by help pages: "openurl,<address>" opens a web address.
    void userEvent(QVariant command);

protected:
    void createWebEngine();
    // Fills the version into a page that has a place for it.
    void showVersion();
    void navigateToHtml(const QString& path);
    void readMapFile();
    void writeMapFile();
    void insertEditData();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString mapFilePath() const;
    void centreOnScreen(QWidget* window);

    Ui::HelpWidget* m_form;
    QMap<QString, QString> m_map;
    // Whether this map came from the file, so that removing its last entry
    // is written back while a map never read cannot wipe the file.
    bool m_mapFileRead = false;
    bool m_editable = false;
    IWebEngineView* m_view = nullptr;
    HelpEditWidget* m_editor = nullptr;
    int m_lastStartPage = 2;
    int m_retryCount = 0;
};

} // namespace Vesk::UI::Core
