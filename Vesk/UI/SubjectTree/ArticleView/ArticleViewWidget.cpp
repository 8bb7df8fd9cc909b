/*
 * Builds and drives a panel for one article: description and link labels on top, the picture in a
 * graphics view below. The constructor has setupUi make the widget tree, then adds the view and
 * the colours, which the form does not hold. After that the setters put text into the labels or a
 * new scene into the view, and a clicked link goes through isWebAddress before it reaches the
 * desktop. Qt parents own the widgets and the scene; the form struct is a plain set of pointers.
 */
#include "Vesk/UI/SubjectTree/ArticleView/ArticleViewWidget.h"

#include "core/settings/ThemeValues.h"
#include "Vesk/UI/Core/GraphicView/ExtGraphicView.h"

#include <QDesktopServices>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

void Ui::ArticleView::setupUi(QWidget* top)
{
    if (top->objectName().isEmpty())
        top->setObjectName(QStringLiteral("ArticleView"));
    top->resize(481, 329);
    auto named = [](auto* object, const char* name) {
        object->setObjectName(QString::fromLatin1(name));
        return object;
    };
    horizontalLayout = named(new QHBoxLayout(top), "horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    widget_6 = named(new QWidget(top), "widget_6");
    verticalLayout_4 = named(new QVBoxLayout(widget_6), "verticalLayout_4");
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    widget_7 = named(new QWidget(widget_6), "widget_7");
    widget_7->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    verticalLayout_9 = named(new QVBoxLayout(widget_7), "verticalLayout_9");
    verticalLayout_9->setSpacing(9);
    {
        // -1: the style's margin, except the bottom.
        const QMargins style = verticalLayout_9->contentsMargins();
        verticalLayout_9->setContentsMargins(style.left(), style.top(), style.right(), 9);
    }
    articleDescLabel = named(new QLabel(widget_7), "articleDescLabel");
    articleDescLabel->setWordWrap(true);
    verticalLayout_9->addWidget(articleDescLabel);
    articlelinkLabel = named(new QLabel(widget_7), "articlelinkLabel");
    articlelinkLabel->setOpenExternalLinks(true);
    verticalLayout_9->addWidget(articlelinkLabel);
    verticalLayout_4->addWidget(widget_7);
    widget_1 = named(new QWidget(widget_6), "widget_1");
    widget_1->setLayoutDirection(Qt::LeftToRight);
    horizontalLayout_10 = named(new QHBoxLayout(widget_1), "horizontalLayout_10");
    horizontalLayout_10->setSpacing(0);
    horizontalLayout_10->setContentsMargins(9, 9, 9, 9);
    widget_8 = named(new QWidget(widget_1), "widget_8");
    horizontalLayout_2 = named(new QHBoxLayout(widget_8), "horizontalLayout_2");
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_10->addWidget(widget_8);
    verticalLayout_4->addWidget(widget_1);
    horizontalLayout->addWidget(widget_6);
    retranslateUi(top);
}

void Ui::ArticleView::retranslateUi(QWidget* top)
{
    top->setWindowTitle(QStringLiteral("Dialog"));
    articleDescLabel->setText(QString());
    articlelinkLabel->setText(QString());
}

ArticleViewWidget::ArticleViewWidget(QWidget* parent) : QWidget(parent), ui(new Ui::ArticleView)
{
    ui->setupUi(this);
    // The view needs widget_8, so setupUi has to run first; addWidget then moves the view under
    // widget_1, the owner of horizontalLayout_10.
    m_view = new Vesk::UI::Core::ExtGraphicView(ui->widget_8);
    m_view->setLayoutDirection(Qt::LeftToRight);
    m_view->setFrameStyle(QFrame::NoFrame);
    ui->horizontalLayout_10->addWidget(m_view);
    ui->widget_7->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(Vesk::getColor(QStringLiteral("BgItemView1"))));
    ui->widget_1->setStyleSheet(QStringLiteral("background-color: rgb(255,255,255);"));
    // The link comes from the data file: only web addresses leave the program.
    ui->articlelinkLabel->setOpenExternalLinks(false);
    // QLabel emits linkActivated only while it does not open links itself, so this handler depends
    // on the flag just set to false.
    connect(ui->articlelinkLabel, &QLabel::linkActivated, this, [](const QString& link) {
        const QUrl url(link);
        if (isWebAddress(url))
            QDesktopServices::openUrl(url);
    });
}

// An address passes with a scheme of http or https and a host; a file path, a mail address or a
// relative link gives false.
bool ArticleViewWidget::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

ArticleViewWidget::~ArticleViewWidget()
{
    // Frees the struct alone; the widgets it points to are children of this one and go with it.
    delete ui;
}

void ArticleViewWidget::setDescription(const QString& text)
{
    ui->articleDescLabel->setText(text);
}

void ArticleViewWidget::setLink(const QString& text)
{
    ui->articlelinkLabel->setText(text);
}

void ArticleViewWidget::setImage(const QString& path)
{
    if (path.isEmpty()) {
        if (m_scene)
            m_scene->clear();
        return;
    }
    // Deleting the scene also detaches it from the view, and a pointer taken earlier from scene()
    // is dead from here on. A fresh scene starts with an empty extent, whereas a reused one keeps
    // that of the largest picture so far.
    delete m_scene;
    m_scene = new QGraphicsScene(this);
    m_view->setScene(m_scene);
    m_scene->addPixmap(QPixmap::fromImage(QImage(path)));
}
