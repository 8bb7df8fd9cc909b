#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QImage>
#include <QLocale>
#include <QWidget>

namespace Ui {
class Page1;
}

namespace Vesk::UI::Core {

// The start page: a background scaled to the page and, centred on it, a
// foreground picture whose title rectangle leads into the application. The
// rest of the page is the window's caption. The pictures come from a
// resource file the application names, with a companion for the user's
// language ("<base>_<bcp47>.<suffix>", else "<base>_.<suffix>").
class VESK_EXPORT Page1 : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString resourceFilePath READ resourceFilePath WRITE setResourceFilePath)
public:
    explicit Page1(QWidget* parent = nullptr);
    ~Page1() override;

    QString resourceFilePath() const { return m_resourceFilePath; }
    void setResourceFilePath(QString path);
    // The registered companion file; empty when none.
    QString languageResourceFilePath() const { return m_languageResourceFilePath; }
    bool isInCaption(long x, long y);
    // Whether the page has its pictures; without them it cannot be shown
    // and sends the user on to the library.
    static bool hasPictures();
    void setDefaultTitleRect(const QRect& rect);
    // The clickable part in screen coordinates, as last computed.
    QRect titleRect() const { return m_titleRect; }

signals:
    void minBtnClicked();
    void maxNormBtnClicked(bool checked);
    void closeBtnClicked();
    void gotoLibrary();

public slots:
    void updateMaximizedBtn(bool isChecked);

private slots:
    void onClose();
    void onMaxNorm(bool bChecked);
    void onMin();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setResourceLang(QLocale::Language language);
    void setTitleRect(QRect rect);
    void setDynamicObjectsText();
    QRect calcTitleRect(QRect rect) const;
    void initImageSize();
    bool getForegroundImage();
    void unloadForegroundImages();
    void unloadImages();
    bool registerLanguageFile(const QString& path, QLocale::Language language);

    Ui::Page1* m_form;
    QString m_resourceFilePath;
    QString m_languageResourceFilePath;
    QRect m_titleRect;
    QRect m_defaultTitleRect{QPoint(500, 0), QPoint(999, 349)};
    int m_foregroundWidth = 0;
    int m_foregroundHeight = 0;
    QImage m_hoverImage;
    QImage m_pressedImage;
    QImage m_normalImage;
    QImage m_background;
    QImage m_backgroundCache;
    bool m_pressed = false;
    bool m_hovered = false;
    QLocale::Language m_resourceLanguage = QLocale::AnyLanguage;
};

} // namespace Vesk::UI::Core
