#pragma once

#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"

namespace Vesk::UI {

// The download manager dialog: one per process, made without parent on first
// use. Its queue and pages come with the downloads.
class VESK_EXPORT DownloadManager : public Vesk::UI::Core::FrameWidget
{
    Q_OBJECT
public:
    static DownloadManager* instance();

private:
    DownloadManager();
};

} // namespace Vesk::UI
