#pragma once

namespace AppBase {
class SuperMainWindow;
}

// The sample book the reader module carries: copied into the downloads and
// imported at the first start, and opened in its tab once it is imported.
class SampleBook
{
public:
    // Copies the book into the downloads and has it imported, unless the
    // library has it already; true when an import was started.
    static bool install();
    // Opens the book's tab in the window once it is imported: at once when
    // the import ends within a short wait, else when the import is
    // announced.
    static void open(AppBase::SuperMainWindow& window);
};
