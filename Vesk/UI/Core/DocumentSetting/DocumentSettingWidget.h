#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QLocale>
#include <QWidget>

namespace Ui {
class DocumentSetting;
}

namespace Vesk::UI::Core {

class ZoomWidget;

// The display-settings panel beside a book page. It keeps no settings of its
// own: the reader's changes leave it as signals and the owner sets its
// controls back through the setters, which send nothing (but the colour).
class VESK_EXPORT DocumentSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentSettingWidget(QWidget* parent = nullptr);
    ~DocumentSettingWidget() override;

    ZoomWidget* getZoomWidget() const;
    // Shows or hides the zoom control with its heading.
    void setZoomShown(bool shown);
    // False while a PDF book is shown: only the zoom stays usable.
    void setPdfDocumentState(bool enabled) const;

    void setFootnoteCheckState(bool checked);
    void setDiacriticsCheckState(bool checked);
    void setEndOfLineCheckState(bool checked);
    void setShowCaretCheckState(bool checked);
    void setPageBreakesCheckState(bool checked);
    // 0 to 4; anything else is ignored.
    void setStyleIndex(int index);
    // An empty colour stands for the theme's background. Sends changeBackColor.
    void setDefaultColor(const QString& color);
    void setDocumentLanguage(QLocale::Language language);

signals:
    void changeBackColor(const QString& color);
    void showEndOfLine(bool show);
    void showDiacritics(bool show);
    void changeFootnoteStatus(bool show);
    void showPageBreak(bool show);
    void showCaret(bool show);
    void styleIndexChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void setBackColor(QString color);
    void onMoreColor();
    void onNoColor();

private:
    Ui::DocumentSetting* ui;
    QString currentColor;
    QLocale::Language documentLanguage;
};

} // namespace Vesk::UI::Core
