#include "Vesk/UI/Core/AppRunner/AppRunner.h"

#include <QLabel>

int main(int argc, char** argv)
{
    Vesk::UI::AppRunner runner(argc, argv, QStringLiteral("VeskPreview"));
    runner.setThemeFileName(QStringLiteral("Bin/Vesk.UI.Theme.bin"));
    runner.setMainWindowFactory(
        [] {
            auto* label = new QLabel(QStringLiteral("کتابخانه"));
            label->setAlignment(Qt::AlignCenter);
            label->resize(640, 400);
            return label;
        },
        false);
    return runner.run();
}
