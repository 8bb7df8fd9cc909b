#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QDialog>
#include <QUrl>

class QAbstractButton;
class QLineEdit;
class QTextBrowser;

namespace Ui {
class HelpEditWidget;
}

namespace Vesk::UI::Core {

class IWebEngineView;

// The dialog with which help authors tie a widget's help object id to a help
// page (a path relative to the help folder, plus an accordion name). On its
// first showing it also lists widgets of the window that share an id.
class VESK_EXPORT HelpEditWidget : public QDialog
{
    Q_OBJECT
public:
    HelpEditWidget(QString helpFolder, QWidget* parent);
    ~HelpEditWidget() override;

    void refresh();
    // The related path of a file, or empty when it is missing or outside the
    // help folder.
    QString toRelativePath(QString file);

    QString helpFolder() const { return m_helpFolder; }
    void setHelpFolder(const QString& folder) { m_helpFolder = folder; }
    QString relatedPath() const { return m_relatedPath; }
    void setRelatedPath(const QString& path) { m_relatedPath = path; }
    QString objectId() const { return m_objectId; }
    void setObjectId(const QString& id) { m_objectId = id; }
    QString accordion() const { return m_accordion; }
    // Null until the dialog was first shown.
    QLineEdit* idLineEdit() const;
    QLineEdit* pathLineEdit() const;
    QLineEdit* accordionLineEdit() const;
    IWebEngineView* webView() const { return m_view; }
    QTextBrowser* duplicateReport() const { return m_report; }

signals:
    void apply();

public slots:
    void openFileDialog();
    void on_PathLineEdit_textChanged(QString text);
    void on_accordionLineEdit_textChanged(QString text);
    void onUrlChang(QUrl url);
    void linkHovered(QString url);
    void onClicked(QAbstractButton* btn);
    void onQtHelpSlot(QString id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load(const QString& relative, const QString& fragment);
    void reportDuplicateIds();

    Ui::HelpEditWidget* m_form = nullptr;
    QString m_helpFolder;
    QString m_relatedPath;
    QString m_objectId;
    QString m_accordion;
    IWebEngineView* m_view = nullptr;
    bool m_firstShowing = true;
    QTextBrowser* m_report = nullptr;
};

} // namespace Vesk::UI::Core
