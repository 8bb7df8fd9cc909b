/*
 * Puts the text view of the bound factory into a form's layout, or a null view when there is none,
 * so that owners have an object to drive. The constructor settles which view is held, and it is
 * not exchanged later. Signals of a real view are passed on as the holder's own, and a request for
 * the holder's selected text is redirected to the view inside.
 */
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"

#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"
#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"

#include "core/base/ModuleMessage.h"

#include "ui_LazyTextViewWidget.h"

#include <QEvent>
#include <QLabel>
#include <QMimeData>

namespace Vesk::UI::Core {

namespace {

// A holder's selection is its view's: the registry is asked again for the
// view, as a plain copy.
QMimeData* holderSelectedText(SelectedTextArgs args)
{
    if (auto* holder = qobject_cast<LazyTextViewWidget*>(args.widget))
        return SelectedText::getSelectedText(
            SelectedTextArgs(holder->lazyTextView(), args.type, SelectionTypes::Copy, QColor()));
    return SelectedText::getMimeDataForText(QString(QLatin1String("")));
}

} // namespace

LazyTextViewWidget::LazyTextViewWidget(QWidget* parent) : QWidget(parent)
{
    // A function-local static: the registration is constructed with the first holder and not again
    // for later ones.
    static StaticInvoker registration([] {
        SelectedText::registerWidget(QStringLiteral("Vesk::UI::Core::LazyTextViewWidget"),
                                     holderSelectedText);
    });
    Q_UNUSED(registration);

    ui = new Ui::LazyTextView;
    ui->setupUi(this);

    const std::shared_ptr<ILazyTextViewFactory> factory = ILazyTextViewFactory::instance();
    if (factory)
        textView = factory->create(this);
    if (factory && textView) {
        ui->horizontalLayout_2->addWidget(textView);
        textView->setContextMenuPolicy(Qt::CustomContextMenu);
        // The view reports the point in its own coordinates; receivers of the holder's signal read
        // it relative to the holder, hence the mapping.
        connect(textView, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
            emit customContextMenuRequested(textView->mapTo(this, position));
        });
        connect(textView, &ILazyTextView::zoomChanged, this, &LazyTextViewWidget::zoomChanged);
        connect(textView, &ILazyTextView::userEvent, this, &LazyTextViewWidget::userEvent);
    } else {
        // Also reached when a factory exists but create() gave null; no label is made then. The
        // null view stays out of the layout, which leaves the room to the label.
        textView = new NullLazyTextView(this);
        // A missing or damaged back-end would leave the pane blank: the pane
        // says what is wrong and how to mend it.
        if (!factory && textViewModuleFailure()) {
            failureLabel = new QLabel(this);
            failureLabel->setObjectName(QStringLiteral("textViewFailureLabel"));
            failureLabel->setAlignment(Qt::AlignCenter);
            failureLabel->setWordWrap(true);
            failureLabel->setMargin(18);
            failureLabel->setText(moduleFailureMessage(textViewModuleFailure()));
            ui->horizontalLayout_2->addWidget(failureLabel);
        }
    }
}

void LazyTextViewWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && failureLabel)
        failureLabel->setText(moduleFailureMessage(textViewModuleFailure()));
    QWidget::changeEvent(event);
}

LazyTextViewWidget::~LazyTextViewWidget()
{
    // Frees the generated record of pointers only; the widgets in it are children of this holder
    // and go with it.
    delete ui;
}

ILazyTextView* LazyTextViewWidget::lazyTextView() const
{
    return textView;
}

} // namespace Vesk::UI::Core
