#pragma once

#include "pdfviewer/plugin/interface/Model.h"

#include <QMetaType>

enum LayoutMode
{
    SinglePageMode = 0,
    TwoPagesMode = 1,
    TwoPagesWithCoverPageMode = 2,
    MultiplePagesMode = 3,
    NumberOfLayoutModes = 4
};

enum ScaleMode
{
    ScaleFactorMode = 0,
    FitToPageWidthMode = 1,
    FitToPageSizeMode = 2,
    NumberOfScaleModes = 3
};

// What a drag on a page does: decided by the keyboard modifiers of the
// press, or fixed by a command for the next drag.
enum RubberBandMode
{
    ModifiersMode = 0,
    CopyToClipboardMode = 1,
    AddAnnotationMode = 2,
    NumberOfRubberBandModes = 3
};

Q_DECLARE_METATYPE(LayoutMode)
Q_DECLARE_METATYPE(ScaleMode)
Q_DECLARE_METATYPE(RubberBandMode)
