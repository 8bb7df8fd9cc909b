#pragma once

#include "platform/os/Export.h"

#include <QWidget>

class QGraphicsScene;
class QHBoxLayout;
class QLabel;
class QUrl;
class QVBoxLayout;

namespace Vesk::UI::Core {
class ExtGraphicView;
}

namespace Ui {
// The form "ArticleView": the article's description and link above its picture.
struct ArticleView
{
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* widget_6 = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    QWidget* widget_7 = nullptr;
    QVBoxLayout* verticalLayout_9 = nullptr;
    QLabel* articleDescLabel = nullptr;
    QLabel* articlelinkLabel = nullptr;
    QWidget* widget_1 = nullptr;
    QHBoxLayout* horizontalLayout_10 = nullptr;
    QWidget* widget_8 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;

    void setupUi(QWidget* top);
    void retranslateUi(QWidget* top);
};
} // namespace Ui

// One article of the subject trees: a description, a link to the article
// and its picture at natural size.
class VESK_EXPORT ArticleViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ArticleViewWidget(QWidget* parent = nullptr);
    ~ArticleViewWidget() override;

    void setDescription(const QString& text);
    // Rich text; a click on an anchor to a web address opens it outside the
    // program, any other address is not followed.
    void setLink(const QString& text);
    static bool isWebAddress(const QUrl& url);
    // Shows the picture in the file; an empty path clears the picture.
    void setImage(const QString& path);

    QGraphicsScene* scene() const { return m_scene; }
    Vesk::UI::Core::ExtGraphicView* pictureView() const { return m_view; }
    const Ui::ArticleView* form() const { return ui; }

private:
    Ui::ArticleView* ui;
    QGraphicsScene* m_scene = nullptr;
    Vesk::UI::Core::ExtGraphicView* m_view = nullptr;
};
