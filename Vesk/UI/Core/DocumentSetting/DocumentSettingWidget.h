#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QLocale>
#include <QWidget>

namespace Vesk::UI::Core {

class ZoomWidget;

// The display-settings panel beside a book page. It keeps no settings of its
// own: the reader's changes leave it as signals and the owner sets its
// controls back without being told again. Its controls come with the panel
// itself; until then it shows nothing and has no zoom control.
class VESK_EXPORT DocumentSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentSettingWidget(QWidget* parent = nullptr);
    ~DocumentSettingWidget() override;

    // The panel's zoom control; null when it has none.
    ZoomWidget* getZoomWidget() const;
    // True for a text document, false for a PDF document.
    void setPdfDocumentState(bool textDocument) const;

    void setFootnoteCheckState(bool checked);
    void setDiacriticsCheckState(bool checked);
    void setEndOfLineCheckState(bool checked);
    void setShowCaretCheckState(bool checked);
    void setPageBreakesCheckState(bool checked);
    void setStyleIndex(int index);
    void setDefaultColor(const QString& color);
    void setDocumentLanguage(QLocale::Language language);

signals:
    void changeBackColor(const QString& color);
    void changeFootnoteStatus(bool show);
    void showEndOfLine(bool show);
    void showDiacritics(bool show);
    void showPageBreak(bool show);
    void showCaret(bool show);
    void styleIndexChanged(int index);
};

} // namespace Vesk::UI::Core
